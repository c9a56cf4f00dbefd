#pragma once

#include <QSizeF>
#include <QWidget>

#include <memory>

class QPushButton;
class QVBoxLayout;

namespace quorvel {

class StickyWindows;

// What the two kinds of floating pin share. A pin stays above other windows on every desktop,
// shows without taking the keyboard from what the user types in, yet takes it on a click, so
// Escape and text selection work. A bar along its top holds its one button; the content fills
// the rest. Escape only hides it: it is still a pin, and showing all pins brings it back.
// Closing it ends it. Main thread.
class PinWindow : public QWidget {
    Q_OBJECT

public:
    ~PinWindow() override;

    // Its place in the cascade of pins; 0 for the first.
    int cascadeIndex() const { return m_cascadeIndex; }
    void setCascadeIndex(int index) { m_cascadeIndex = index; }
    QPushButton& barButton() const { return *m_button; }

    // Shows it, or again after it was hidden, without activating it.
    void showWithoutActivating();

signals:
    // Its window was closed (not hidden): the pin has ended.
    void closed();

protected:
    // `symbolName`: the button's symbol, shown before its text.
    PinWindow(const QString& title, const QString& symbolName, const QString& buttonText,
        std::shared_ptr<StickyWindows> stickyWindows);
    void setContent(QWidget* content);
    // Gives its content rectangle `contentSize` and puts it in its place in the cascade at the
    // top right of the primary screen.
    void placeContent(QSizeF contentSize);
    // The primary screen without panels and docks.
    static QRectF visibleArea();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::shared_ptr<StickyWindows> m_stickyWindows;
    QVBoxLayout* m_layout;
    QPushButton* m_button;
    int m_cascadeIndex = 0;
};

} // namespace quorvel

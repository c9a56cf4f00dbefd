#pragma once

#include <QWidget>

namespace quorvel {

// A card on a dark material: the material and a tint below, the content above, all clipped to
// the rounded corners. The material is a flat semi-opaque fill (no blur behind windows here).
class DarkMaterialCardView : public QWidget {
    Q_OBJECT

public:
    explicit DarkMaterialCardView(qreal cornerRadius, QWidget* parent = nullptr);

    QWidget* contentView() const { return m_contentView; }
    QWidget* effectView() const { return m_effectView; }
    QWidget* tintView() const { return m_tintView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_contentView;
    QWidget* m_effectView;
    QWidget* m_tintView;
    qreal m_cornerRadius;
};

// A choice on such a card: lit while the pointer is over it or while it is the choice selected
// from the keyboard.
class DarkMaterialChoiceButton : public QWidget {
    Q_OBJECT

public:
    DarkMaterialChoiceButton(const QString& title, const QIcon& icon, QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    bool isKeyboardSelected() const { return m_keyboardSelected; }
    void setKeyboardSelected(bool selected);
    bool isHighlighted() const { return m_hovered || m_keyboardSelected; }
    QString title() const { return m_title; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    QString m_title;
    QIcon m_icon;
    bool m_hovered = false;
    bool m_keyboardSelected = false;
};

} // namespace quorvel

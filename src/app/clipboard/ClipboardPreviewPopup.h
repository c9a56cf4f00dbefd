#pragma once

#include <QWidget>

class QLabel;
class QTextEdit;
class QStackedLayout;

namespace quorvel {

// The preview beside a history row: a frameless tool window shown without activation, so the
// list keeps the keyboard. It holds either a scrollable, selectable text or an image.
class ClipboardPreviewPopup : public QWidget {
    Q_OBJECT

public:
    static constexpr int textPointSize = 13;

    explicit ClipboardPreviewPopup(QWidget* parent = nullptr);

    // The popup width for a text (measured at 448 wide), and the size for an image.
    static int textWidth(const QString& text, const QFont& font);
    static QSize imageSize(const QSizeF& imageSize);

    void showText(const QString& text, const QRect& anchorRow);
    void showImage(const QImage& image, const QRect& anchorRow);
    QString text() const;
    bool showsImage() const;

private:
    // Where a popup of `size` goes beside the row: narrowed to the room there, but no further
    // than `leastWidth`.
    QRect frameBeside(const QSize& size, const QRect& anchorRow, int leastWidth) const;
    void present();

    QStackedLayout* m_stack;
    QTextEdit* m_text;
    QLabel* m_image;
};

} // namespace quorvel

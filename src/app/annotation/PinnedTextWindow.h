#pragma once

#include "app/annotation/PinWindow.h"

class QTextEdit;

namespace quorvel {

// A floating text: read-only but selectable, under a Copy button that puts the whole text on
// the clipboard while the pin stays.
class PinnedTextWindow final : public PinWindow {
    Q_OBJECT

public:
    explicit PinnedTextWindow(std::shared_ptr<StickyWindows> stickyWindows);

    // Sizes the pin for `text` (growing with it up to a limit, then scrolling), puts it in its
    // place and shows it without activating it.
    void showText(const QString& text);
    QString text() const;
    QTextEdit& textView() const { return *m_textView; }
    // As a click on Copy.
    void copyText();

private:
    QTextEdit* m_textView;
};

} // namespace quorvel

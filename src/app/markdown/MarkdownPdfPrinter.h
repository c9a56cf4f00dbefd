#pragma once

#include <QByteArray>
#include <QObject>

namespace quorvel {

class MarkdownPageProfile;
class MarkdownPreviewPage;

// Prints a Markdown page to PDF on A4 pages, off screen, in a renderer process of its own: a long
// document takes a while to lay out on paper, and meanwhile the preview stays free to scroll and
// to follow the text. One print per printer; dropping it ends its renderer.
class MarkdownPdfPrinter : public QObject {
    Q_OBJECT

public:
    explicit MarkdownPdfPrinter(QObject* parent = nullptr);
    ~MarkdownPdfPrinter() override;

    void print(const QByteArray& html);

signals:
    // Exactly one of the two, once.
    void printed(const QByteArray& pdf);
    // The page could not be loaded or printed, or its renderer ended (crashed, killed, out of
    // memory); `reason` is the user's text.
    void failed(const QString& reason);

private:
    void printPage();
    void fail(const QString& reason);

    MarkdownPageProfile* m_profile;
    MarkdownPreviewPage* m_page;
    bool m_done = false;
};

} // namespace quorvel

#pragma once

#include "core/markdown/FormulaRenderer.h"

#include <QString>
#include <QStringList>

namespace quorvel {

// The Markdown dialect of the Markdown editor as HTML: a standalone page for the preview and the
// HTML and PDF exports, or a body fragment. It renders no formulas itself; the page's caller
// passes a formula renderer, active only while that page is rendered.
//
// Rendering is synchronous and one at a time on a thread: a rendering must not start another.
class MarkdownRenderer {
public:
    MarkdownRenderer() = delete;

    // A page in the pieces a preview can update by: all before the body's content, and the
    // body's blocks, each one element.
    struct DocumentParts {
        QString head; // "<!DOCTYPE html>" through "<body>"
        QStringList blocks;

        // The whole page: the head, the blocks joined by line feeds, "</body></html>".
        QString html() const;
    };

    // "<!DOCTYPE html>" through "</body></html>", with the built-in stylesheet followed directly
    // by `extraCSS`, no title, no script and no final line feed.
    static QString renderDocument(
        const QString& markdown, const FormulaRenderer& math, const QString& extraCSS);
    // The same page in parts: renderDocumentParts(…).html() == renderDocument(…).
    static DocumentParts renderDocumentParts(
        const QString& markdown, const FormulaRenderer& math, const QString& extraCSS);
    // The body blocks joined by line feeds, using the formula renderer of the page being rendered,
    // if any (called on its own, formulas stay text).
    static QString renderHTMLBody(const QString& markdown);
    static QString renderInline(const QString& text);
    // Whether a link may point to `target`: web and mail addresses and anything without a scheme.
    static bool isSafeURL(const QString& target);
};

} // namespace quorvel

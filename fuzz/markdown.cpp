// Feeds arbitrary text to the Markdown renderer with the formula renderer active: it must never
// crash or hang, the page must keep its envelope, and every tag in the body must be one the
// renderer writes itself, so that no typed markup gets through.
#include "FuzzedText.h"
#include "core/markdown/MarkdownRenderer.h"
#include "core/markdown/MathMLRenderer.h"

#include <QSet>

#include <cstdlib>

namespace {

// Walks every '<' in the body and compares the ASCII name after it with the set, case included.
// For "</p>" the end moves past the slash to 2, the name runs from 2 to 3, and "p" passes. A '<'
// followed by a space gives an empty name, which is not in the set, so a typed '<' has to arrive
// here escaped.
bool hasOnlyOwnTags(QStringView body)
{
    // Static, so the set is built on the first call and reused by the later fuzz runs.
    static const QSet<QString> ownTags {
        QStringLiteral("p"),
        QStringLiteral("h1"),
        QStringLiteral("h2"),
        QStringLiteral("h3"),
        QStringLiteral("h4"),
        QStringLiteral("h5"),
        QStringLiteral("h6"),
        QStringLiteral("blockquote"),
        QStringLiteral("ul"),
        QStringLiteral("ol"),
        QStringLiteral("li"),
        QStringLiteral("pre"),
        QStringLiteral("code"),
        QStringLiteral("div"),
        QStringLiteral("a"),
        QStringLiteral("strong"),
        QStringLiteral("em"),
        QStringLiteral("math"),
        QStringLiteral("mrow"),
        QStringLiteral("mi"),
        QStringLiteral("mn"),
        QStringLiteral("mo"),
        QStringLiteral("mtext"),
        QStringLiteral("mspace"),
        QStringLiteral("msub"),
        QStringLiteral("msup"),
        QStringLiteral("msubsup"),
        QStringLiteral("munder"),
        QStringLiteral("mover"),
        QStringLiteral("munderover"),
        QStringLiteral("mfrac"),
        QStringLiteral("msqrt"),
        QStringLiteral("mroot"),
        QStringLiteral("mstyle"),
    };
    // The search resumes one character after the last '<', so one inside an attribute value is
    // checked as well.
    for (qsizetype at = body.indexOf(u'<'); at >= 0; at = body.indexOf(u'<', at + 1)) {
        qsizetype end = at + 1;
        if (end < body.size() && body[end] == u'/')
            ++end;
        const qsizetype nameStart = end;
        while (end < body.size() && body[end].isLetterOrNumber() && body[end].unicode() < 0x80)
            ++end;
        if (!ownTags.contains(body.sliced(nameStart, end - nameStart).toString()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const QString markdown = fuzz::textFrom(data, size);
    const QString page
        = MarkdownRenderer::renderDocument(markdown, MathMLRenderer::render, MathMLRenderer::stylesheet());
    // The text that ends the head; searching for it skips the stylesheet, whatever its length.
    const QString bodyStart = QStringLiteral("</style></head>\n<body>");
    const qsizetype start = page.indexOf(bodyStart);
    if (!page.startsWith(u"<!DOCTYPE html>\n") || start < 0 || !page.endsWith(u"</body></html>"))
        std::abort();
    // The checks above guarantee start >= 0. The view points into page, which has to stay alive
    // and unchanged while it is used.
    const QStringView body = QStringView(page).sliced(start + bodyStart.size());
    // The closing envelope is cut off first, because "body" and "html" are not in the set and
    // would fail the check.
    if (!hasOnlyOwnTags(body.chopped(QStringLiteral("</body></html>").size())))
        std::abort();
    // Without a formula renderer every formula stays text.
    if (!hasOnlyOwnTags(MarkdownRenderer::renderHTMLBody(markdown))
        || !hasOnlyOwnTags(MarkdownRenderer::renderInline(markdown)))
        std::abort();
    return 0;
}

/*
 * Turns Markdown text into a standalone HTML page or a fragment, and judges which link targets are
 * allowed. A page is a fixed head with the stylesheet plus the blocks that MarkdownBlockRenderer
 * returns. While a page is built, a thread-local pointer holds the caller's formula renderer;
 * renderHTMLBody and renderInline read the same pointer, so a call made outside that time passes
 * null.
 */
#include "core/markdown/MarkdownRenderer.h"

#include "core/markdown/MarkdownBlockRenderer.h"
#include "core/markdown/MarkdownInlineRenderer.h"

namespace quorvel {

namespace {

// Light and dark appearance come from the color-scheme declaration and translucent greys alone.
constexpr QStringView builtInStylesheet
    = u":root { color-scheme: light dark; }\n"
      u"body { font: -apple-system-body, system-ui, sans-serif; line-height: 1.6; margin: 24px; "
      u"max-width: 760px; }\n"
      u"h1, h2, h3, h4, h5, h6 { line-height: 1.25; }\n"
      u"code { font-family: ui-monospace, SFMono-Regular, Menlo, monospace; background: "
      u"rgba(127,127,127,0.15); padding: 0.1em 0.3em; border-radius: 4px; }\n"
      u"pre { background: rgba(127,127,127,0.12); padding: 12px; border-radius: 8px; overflow-x: auto; }\n"
      u"pre code { background: none; padding: 0; }\n"
      u"blockquote { margin: 0; padding-left: 14px; border-left: 3px solid rgba(127,127,127,0.4); "
      u"color: rgba(127,127,127,1); }\n"
      u"a { color: #0a84ff; }";

// Per thread, so that renderings on different threads cannot see each other's renderer.
thread_local const FormulaRenderer* activeFormula = nullptr;

class ActiveFormulaScope {
public:
    // Keeps the address, not a copy, so `math` must outlive the scope. One that tests false is
    // stored as null, which leaves one form of "no renderer" to check for.
    explicit ActiveFormulaScope(const FormulaRenderer& math)
        : m_previous(activeFormula)
    {
        activeFormula = math ? &math : nullptr;
    }
    ~ActiveFormulaScope() { activeFormula = m_previous; }
    ActiveFormulaScope(const ActiveFormulaScope&) = delete;
    ActiveFormulaScope& operator=(const ActiveFormulaScope&) = delete;

private:
    const FormulaRenderer* m_previous;
};

bool startsWithAny(const QString& text, std::initializer_list<QStringView> prefixes)
{
    return std::any_of(
        prefixes.begin(), prefixes.end(), [&](QStringView prefix) { return text.startsWith(prefix); });
}

} // namespace

QString MarkdownRenderer::renderDocument(
    const QString& markdown, const FormulaRenderer& math, const QString& extraCSS)
{
    return renderDocumentParts(markdown, math, extraCSS).html();
}

MarkdownRenderer::DocumentParts MarkdownRenderer::renderDocumentParts(
    const QString& markdown, const FormulaRenderer& math, const QString& extraCSS)
{
    // Has to be a named local: it must live until both parts below are built, since renderBlocks
    // is handed the pointer it sets.
    const ActiveFormulaScope scope(math);
    return { u"<!DOCTYPE html>\n"
             u"<html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, "
             u"initial-scale=1\">\n"
             u"<style>"
            + builtInStylesheet + extraCSS + u"</style></head>\n<body>",
        MarkdownBlockRenderer::renderBlocks(markdown, activeFormula) };
}

QString MarkdownRenderer::DocumentParts::html() const
{
    return head + blocks.join(u'\n') + u"</body></html>";
}

QString MarkdownRenderer::renderHTMLBody(const QString& markdown)
{
    return MarkdownBlockRenderer::render(markdown, activeFormula);
}

QString MarkdownRenderer::renderInline(const QString& text)
{
    return MarkdownInlineRenderer::render(text, activeFormula);
}

bool MarkdownRenderer::isSafeURL(const QString& target)
{
    const QString lowered = target.toLower();
    // Tested first because a target such as //host/page has no colon and would pass the last line
    // as a path.
    if (lowered.startsWith(u"//"))
        return false;
    if (startsWithAny(lowered, { u"http://", u"https://", u"mailto:" }))
        return true;
    // In notes/a:b.md the colon is at 7 and the slash before it lets the target pass; in data:x no
    // slash comes before index 4, so it is refused.
    const qsizetype colon = lowered.indexOf(u':');
    // A colon after a slash belongs to a path, not to a scheme.
    return colon < 0 || QStringView(lowered).first(colon).contains(u'/');
}

} // namespace quorvel

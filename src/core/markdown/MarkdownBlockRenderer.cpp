/*
 * Turns Markdown into HTML blocks line by line. renderBlocks takes a line, decides which kind of
 * block it opens and calls the method for that kind, which takes the further lines that belong to
 * it. They all move the same position in the text, so each block starts where the last one
 * stopped. Quotes, lists and paragraphs peek before taking, which leaves the line that ends them
 * for the next block.
 */
#include "core/markdown/MarkdownBlockRenderer.h"

#include "core/markdown/HtmlEscape.h"
#include "core/markdown/MarkdownInlineRenderer.h"
#include "core/markdown/MarkdownLine.h"

namespace quorvel {

namespace {

QString normalizedLineBreaks(const QString& markdown)
{
    if (!markdown.contains(u'\r'))
        return markdown;
    QString text = markdown;
    // Pairs go first; replacing each carriage return alone would turn one line break into two and
    // add a blank line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

QString MarkdownBlockRenderer::render(const QString& markdown, const FormulaRenderer* formula)
{
    return renderBlocks(markdown, formula).join(u'\n');
}

QStringList MarkdownBlockRenderer::renderBlocks(const QString& markdown, const FormulaRenderer* formula)
{
    // The renderer holds only a view, so this string has to live until the loop is done.
    const QString text = normalizedLineBreaks(markdown);
    MarkdownBlockRenderer renderer(text, formula);
    QStringList blocks;
    while (!renderer.atEnd()) {
        const MarkdownLine line(renderer.takeLine());
        // The first test that fits decides the block, and a paragraph takes what the others leave.
        // With a null formula both display tests are passed over, so displayFormula is reached
        // only when there is a renderer to call.
        if (line.isCodeFence()) {
            blocks += renderer.fencedCode();
        } else if (const auto source = formula ? line.oneLineDisplayFormula() : std::nullopt) {
            blocks += renderer.displayFormula(source->toString());
        } else if (formula && line.isDisplayFormulaFence()) {
            blocks += renderer.displayFormulaBlock();
        } else if (line.isBlank()) {
            continue;
        } else if (const auto heading = line.heading()) {
            const QString level = QString::number(heading->first);
            blocks += u"<h" + level + u'>' + renderer.renderInline(heading->second.toString()) + u"</h"
                + level + u'>';
        } else if (line.isQuote()) {
            blocks += renderer.quote(line);
        } else if (line.unorderedItem()) {
            // The member function passed along both recognises further items and extracts their
            // text, so a bulleted list ends at a numbered line, which then opens a list of its
            // own.
            blocks += renderer.list(u"ul", line, &MarkdownLine::unorderedItem);
        } else if (line.orderedItem()) {
            blocks += renderer.list(u"ol", line, &MarkdownLine::orderedItem);
        } else {
            blocks += renderer.paragraph(line);
        }
    }
    return blocks;
}

MarkdownBlockRenderer::MarkdownBlockRenderer(QStringView text, const FormulaRenderer* formula)
    : m_text(text)
    , m_formula(formula)
{
}

QStringView MarkdownBlockRenderer::peekLine() const
{
    // The last line may lack a line break and then runs to the end of the text. Callers check
    // atEnd first.
    const qsizetype end = m_text.indexOf(u'\n', m_next);
    return m_text.sliced(m_next, (end < 0 ? m_text.size() : end) - m_next);
}

QStringView MarkdownBlockRenderer::takeLine()
{
    const QStringView line = peekLine();
    skipLine(line);
    return line;
}

// The closing line is taken but not returned, so it shows up in no block. Without one, everything
// to the end of the text belongs to the block.
template <typename IsClosing> QStringList MarkdownBlockRenderer::linesUpTo(IsClosing isClosing)
{
    QStringList lines;
    while (!atEnd()) {
        const QStringView line = takeLine();
        if (isClosing(MarkdownLine(line)))
            break;
        lines += line.toString();
    }
    return lines;
}

QString MarkdownBlockRenderer::fencedCode()
{
    const QStringList lines = linesUpTo([](const MarkdownLine& line) { return line.isCodeFence(); });
    return u"<pre><code>" + htmlEscaped(lines.join(u'\n')) + u"</code></pre>";
}

QString MarkdownBlockRenderer::displayFormulaBlock()
{
    return displayFormula(
        linesUpTo([](const MarkdownLine& line) { return line.isDisplayFormulaFence(); }).join(u'\n'));
}

QString MarkdownBlockRenderer::displayFormula(const QString& source) const
{
    // A formula that cannot be rendered is shown as its escaped source, so the reader still sees
    // what was written.
    if (const std::optional<QString> markup = (*m_formula)(source, true))
        return u"<div class=\"math-block\">" + *markup + u"</div>";
    return u"<pre><code>" + htmlEscaped(source) + u"</code></pre>";
}

QString MarkdownBlockRenderer::quote(const MarkdownLine& first)
{
    // The lines are joined before inline rendering, so a span may open on one quoted line and
    // close on the next.
    QStringList pieces { first.quoteText().toString() };
    while (!atEnd()) {
        const MarkdownLine line(peekLine());
        if (!line.isQuote())
            break;
        skipLine(line.raw());
        pieces += line.quoteText().toString();
    }
    return u"<blockquote>" + renderInline(pieces.join(u' ')) + u"</blockquote>";
}

QString MarkdownBlockRenderer::list(QStringView tag, const MarkdownLine& first, ItemText itemText)
{
    // The first item is dereferenced unchecked: the caller must have matched the line with the
    // same itemText. Items are rendered one by one, so no span reaches from one into another.
    QString list = u'<' + tag + u"><li>" + renderInline((first.*itemText)()->toString()) + u"</li>";
    while (!atEnd()) {
        const QStringView line = peekLine();
        const std::optional<QStringView> item = (MarkdownLine(line).*itemText)();
        if (!item)
            break;
        skipLine(line);
        list += u"<li>" + renderInline(item->toString()) + u"</li>";
    }
    return list + u"</" + tag + u'>';
}

QString MarkdownBlockRenderer::paragraph(const MarkdownLine& first)
{
    // The first line goes in without asking continuesParagraph, since renderBlocks has already
    // ruled out the other kinds; only later lines are tested.
    QString joined = first.raw().toString();
    while (!atEnd()) {
        const MarkdownLine line(peekLine());
        if (!line.continuesParagraph())
            break;
        skipLine(line.raw());
        joined += u' ';
        joined += line.raw();
    }
    return u"<p>" + renderInline(joined) + u"</p>";
}

QString MarkdownBlockRenderer::renderInline(const QString& text) const
{
    return MarkdownInlineRenderer::render(text, m_formula);
}

} // namespace quorvel

/*
 * Turns the text of one block into HTML by a chain of replacements over the whole string. Finished
 * code and formula markup is set aside in an InlineSpans, so that the later steps work on the
 * remaining text, and is put back at the very end. The order of the steps matters, because each
 * one sees what the one before it left.
 */
#include "core/markdown/MarkdownInlineRenderer.h"

#include "core/markdown/DelimitedSpanPattern.h"
#include "core/markdown/HtmlEscape.h"
#include "core/markdown/InlineSpans.h"
#include "core/markdown/MarkdownLinkPattern.h"
#include "core/markdown/MarkdownRenderer.h"
#include "core/markdown/UnicodeClass.h"

namespace quorvel {

namespace {

// Strong text and emphasis stay within one line.
constexpr QStringView lineTerminators = UnicodeClass::lineTerminators;

QString wrapped(QStringView open, QStringView content, QStringView close)
{
    return open + content + close;
}

QString withEmphasis(const QString& text)
{
    static const DelimitedSpanPattern strongAsterisks(u"**", lineTerminators);
    static const DelimitedSpanPattern strongUnderscores(u"__", lineTerminators);
    static const DelimitedSpanPattern emphasisAsterisk(u"*", lineTerminators);
    static const DelimitedSpanPattern emphasisUnderscore(u"_", lineTerminators);
    const auto strong
        = [](const SpanMatch& match) -> QString { return wrapped(u"<strong>", match.content, u"</strong>"); };
    const auto emphasis
        = [](const SpanMatch& match) -> QString { return wrapped(u"<em>", match.content, u"</em>"); };
    // Double markers go before single ones: "**a**" has to become strong text before the
    // single-asterisk pattern looks for pairs.
    QString result = strongAsterisks.replaceAll(text, strong);
    result = strongUnderscores.replaceAll(result, strong);
    result = emphasisAsterisk.replaceAll(result, emphasis);
    return emphasisUnderscore.replaceAll(result, emphasis);
}

// Whether `c` can start a span, needs escaping or could be taken for a placeholder.
bool mayChangeText(QChar c, bool withFormulas)
{
    switch (c.unicode()) {
    case u'`':
    case u'[':
    case u'*':
    case u'_':
    case u'&':
    case u'<':
    case u'>':
    case u'"':
        return true;
    case u'$':
        // Without a formula renderer a dollar sign is plain text, so "costs $5" is returned as it
        // is.
        return withFormulas;
    default:
        // Text that already holds one of these private-use characters must take the long way,
        // through shielding.
        return c.unicode() >= 0xE000 && c.unicode() <= 0xE004;
    }
}

} // namespace

QString MarkdownInlineRenderer::render(const QString& text, const FormulaRenderer* formula)
{
    // Plain text, the most common case, comes out as it went in.
    if (std::none_of(
            text.cbegin(), text.cend(), [&](QChar c) { return mayChangeText(c, formula != nullptr); }))
        return text;

    static const DelimitedSpanPattern codeSpan(u"`", u"`");
    static const DelimitedSpanPattern inlineFormula(u"$", u"$\n");

    InlineSpans spans;
    // Code comes first, so that a "$" or "[" between backticks is not read as a formula or a link.
    // Its content is unshielded before it is escaped, as it leaves the chain here.
    QString result = codeSpan.replaceAll(InlineSpans::shielded(text), [&](const SpanMatch& match) -> QString {
        return spans.setAsideCode(htmlEscaped(InlineSpans::unshielded(match.content)));
    });
    if (formula) {
        result = inlineFormula.replaceAll(result, [&](const SpanMatch& match) -> QString {
            const std::optional<QString> markup = (*formula)(InlineSpans::unshielded(match.content), false);
            // A formula without markup stays as typed, dollar signs included, and goes on through
            // the later steps. The escaped source is handed over too, for a formula that turns up
            // in a link's address.
            return markup ? spans.setAsideFormula(*markup, htmlEscaped(match.whole)) : match.whole.toString();
        });
    }
    // Escaped only now: the markup set aside must not be escaped again, and the tags added below
    // must not be escaped at all.
    result = htmlEscaped(result);
    result = MarkdownLinkPattern::replaceAll(result, [&](const LinkMatch& link) -> QString {
        const QStringView target = UnicodeClass::trimmedSpacesAndTabs(link.target);
        // A target that is turned down costs the link its address but not its text, which is
        // already escaped.
        if (!MarkdownRenderer::isSafeURL(InlineSpans::unshielded(target)))
            return link.text.toString();
        // Formula markup carries double quotes of its own and would end the attribute early.
        return u"<a href=\"" + spans.withFormulasAsWritten(target) + u"\">" + link.text + u"</a>";
    });
    return spans.restored(withEmphasis(result));
}

} // namespace quorvel

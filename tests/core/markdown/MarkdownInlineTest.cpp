/*
 * Runs Markdown snippets through the inline rules and compares the HTML character for character.
 * The first table calls the inline renderer directly, where dollar signs are plain text; the
 * second renders a whole page with a fake formula renderer and compares its body. The remaining
 * tests cover typed characters that look like the renderer's own placeholders, and which link
 * targets count as safe.
 */
#include "MarkdownTestSupport.h"

#include <gtest/gtest.h>

using namespace quorvel;

using test::RenderCase;

TEST(MarkdownInline, RulesWithoutFormulas)
{
    // Code spans are taken out before emphasis is looked for, so the stars in `a*b*c` survive. A
    // link address ends at the first closing parenthesis: the refused target `JAVASCRIPT:alert(1)`
    // leaves the label `t` and the second `)` as text.
    const RenderCase cases[] = {
        { u"plain", u"plain" },
        { u"<b> &amp; \"q\" it's", u"&lt;b&gt; &amp;amp; &quot;q&quot; it's" },
        { u"`a*b*c` *x*", u"<code>a*b*c</code> <em>x</em>" },
        { u"`<a>` and `b`", u"<code>&lt;a&gt;</code> and <code>b</code>" },
        { u"`` and ` alone", u"`<code> and </code> alone" },
        { u"**a** and __b__", u"<strong>a</strong> and <strong>b</strong>" },
        { u"*a* _b_", u"<em>a</em> <em>b</em>" },
        { u"snake_case_name", u"snake<em>case</em>name" },
        { u"***word***", u"<strong><em>word</strong></em>" },
        { u"**", u"**" },
        { u"$x$ and $$", u"$x$ and $$" },
        { u"[text](https://example.com/a)", u"<a href=\"https://example.com/a\">text</a>" },
        { u"[t]( \thttp://x.org )", u"<a href=\"http://x.org\">t</a>" },
        { u"[t](a_b_c)", u"<a href=\"a<em>b</em>c\">t</a>" },
        { u"[t](JAVASCRIPT:alert(1))", u"t)" },
        { u"[t](javascript:x)", u"t" },
        { u"[t](//evil.example)", u"t" },
        { u"[t](docs/a:b)", u"<a href=\"docs/a:b\">t</a>" },
        { u"[t](#top)", u"<a href=\"#top\">t</a>" },
        { u"[t](mailto:a@b.c)", u"<a href=\"mailto:a@b.c\">t</a>" },
        { u"![alt](img.png)", u"!<a href=\"img.png\">alt</a>" },
        { u"[a[b](c)", u"<a href=\"c\">a[b</a>" },
        { u"[t] (x)", u"[t] (x)" },
        { u"[t](x \"title\")", u"<a href=\"x &quot;title&quot;\">t</a>" },
        { u"*a\nb*", u"*a\nb*" },
        { u"`a\nb`", u"<code>a\nb</code>" },
    };
    test::expectRenderings(cases, MarkdownRenderer::renderInline);
}

TEST(MarkdownInline, FormulasOnlyWithAFormulaRenderer)
{
    // The underscore in `b_c` gives no emphasis because the formula is lifted out first. A formula
    // the renderer refuses stays as typed, dollar signs included, with its markup escaped.
    const RenderCase cases[] = {
        { u"a $b_c$ d", u"<p>a <f mode=\"inline\">b_c</f> d</p>" },
        { u"$bad <x>$ *e*", u"<p>$bad &lt;x&gt;$ <em>e</em></p>" },
        // A code span inside a formula reaches the formula renderer as its placeholder.
        { u"`$a$` $`b`$", u"<p><code>$a$</code> <f mode=\"inline\">\uE0001\uE001</f></p>" },
        // Formula markup has quotes of its own; in a link address the formula stays as written.
        { u"[$x$]($y$)", u"<p><a href=\"$y$\"><f mode=\"inline\">x</f></a></p>" },
    };
    test::expectRenderings(cases, test::bodyWithFormulas);
}

TEST(MarkdownInline, TypedPrivateUseCharactersAreNeverTakenForSpans)
{
    // The escape takes four hex digits, so this is U+E000, the digit 0, U+E001: the form the
    // renderer gives its own first placeholder.
    const QString typedPlaceholder = QStringLiteral("\uE0000\uE001");
    EXPECT_EQ(MarkdownRenderer::renderInline(typedPlaceholder + u" `c` \uE004a"),
        typedPlaceholder + u" <code>c</code> \uE004a");
    EXPECT_EQ(MarkdownRenderer::renderInline(u'`' + typedPlaceholder + u'`'),
        u"<code>" + typedPlaceholder + u"</code>");

    // Thousands of typed placeholders must not each repeat a long span.
    const QString longSpan = u'`' + QString(100000, u'x') + u'`';
    // The typed text has 30,000 characters and the span about 100,000. The bound leaves room for
    // one copy of the span but not for two; a copy per placeholder would make a billion
    // characters.
    const QString rendered = MarkdownRenderer::renderInline(typedPlaceholder.repeated(10000) + longSpan);
    EXPECT_LT(rendered.size(), 200000);
}

TEST(MarkdownInline, SafeLinkTargets)
{
    // Schemes match in any case. A colon after a slash starts no scheme, so `a/b:c` is relative,
    // while a leading `//` names another host and is refused.
    const std::pair<const char16_t*, bool> cases[] = {
        { u"https://x.org", true },
        { u"HTTP://X.ORG", true },
        { u"mailto:a@b", true },
        { u"//x.org/a", false },
        { u"relative/path.md", true },
        { u"#anchor", true },
        { u"?q=1", true },
        { u"a/b:c", true },
        { u"javascript:alert(1)", false },
        { u"JavaScript:x", false },
        { u"data:text/html,x", false },
        { u"file:///etc/passwd", false },
        { u"ftp://x.org", false },
        { u"", true },
    };
    for (const auto& [target, safe] : cases)
        EXPECT_EQ(MarkdownRenderer::isSafeURL(QString::fromUtf16(target)), safe)
            << QString::fromUtf16(target).toStdString();
}

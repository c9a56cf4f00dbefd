/*
 * Fixes the HTML that MarkdownRenderer gives for block rules, as pairs of source and expected
 * output run through test::expectRenderings. The first table calls renderHTMLBody, where dollar
 * signs are plain text; the second goes through test::bodyWithFormulas, where the same signs can
 * open formulas.
 */
#include "MarkdownTestSupport.h"

#include <gtest/gtest.h>

using namespace quorvel;

using test::RenderCase;

TEST(MarkdownBlocks, EachRuleWithoutFormulas)
{
    // A heading takes one to six # at the very start of a line and drops a single space, so a
    // second space is kept. An unclosed fence runs to the end of the text and keeps the last
    // newline, while a closed one drops it. Numerals of other scripts open a list item too, and
    // the numbers themselves are not kept: 3 and 10 become two plain items.
    const RenderCase cases[] = {
        { u"", u"" },
        { u"# Title", u"<h1>Title</h1>" },
        { u"###### Six", u"<h6>Six</h6>" },
        { u"##  two spaces", u"<h2> two spaces</h2>" },
        { u"# ", u"<h1></h1>" },
        { u"#Title", u"<p>#Title</p>" },
        { u"####### Seven", u"<p>####### Seven</p>" },
        { u" # Indented", u"<p> # Indented</p>" },
        { u"#\tTab", u"<p>#\tTab</p>" },
        { u"> a\n>> b", u"<blockquote>a b</blockquote>" },
        { u"> > c", u"<blockquote>&gt; c</blockquote>" },
        { u">no space", u"<blockquote>no space</blockquote>" },
        { u"- a\n* b\n+ c", u"<ul><li>a</li><li>b</li><li>c</li></ul>" },
        { u"- [ ] task", u"<ul><li>[ ] task</li></ul>" },
        { u" - indented", u"<p> - indented</p>" },
        { u"-no space", u"<p>-no space</p>" },
        { u"3. a\n10. b", u"<ol><li>a</li><li>b</li></ol>" },
        { u"\u4E00. \u4E2D\n\u0663. b", u"<ol><li>\u4E2D</li><li>b</li></ol>" },
        { u"3.a", u"<p>3.a</p>" },
        { u"- a\n1. b", u"<ul><li>a</li></ul>\n<ol><li>b</li></ol>" },
        { u"```js\nlet a = \"<b>\"\n```\nafter",
            u"<pre><code>let a = &quot;&lt;b&gt;&quot;</code></pre>\n<p>after</p>" },
        { u"```\ncode\n# not a heading\n", u"<pre><code>code\n# not a heading\n</code></pre>" },
        { u"```", u"<pre><code></code></pre>" },
        { u"  ```\nx", u"<p>  ``` x</p>" },
        { u"one\ntwo  \n\n\nthree", u"<p>one two  </p>\n<p>three</p>" },
        { u"a\r\nb\rc", u"<p>a b c</p>" },
        { u"para\n# h", u"<p>para</p>\n<h1>h</h1>" },
        { u"para\n> q", u"<p>para</p>\n<blockquote>q</blockquote>" },
        { u"para\n- i", u"<p>para</p>\n<ul><li>i</li></ul>" },
        { u"para\n2. i", u"<p>para</p>\n<ol><li>i</li></ol>" },
        { u"para\n```\nx\n```", u"<p>para</p>\n<pre><code>x</code></pre>" },
        { u"para\n#no heading\n \t", u"<p>para #no heading</p>" },
        { u"$$x^2$$", u"<p>$$x^2$$</p>" },
        { u"$$\nx\n$$", u"<p>$$ x $$</p>" },
        { u"\u3000", u"" },
    };
    test::expectRenderings(cases, MarkdownRenderer::renderHTMLBody);
}

TEST(MarkdownBlocks, DisplayFormulasWithAFormulaRenderer)
{
    // A refused display formula is shown as escaped source in a code block. A $$ line does not
    // interrupt a paragraph: text, $$, x and $$ are joined with spaces, and the inline rule then
    // takes the inner pair of dollars as a formula around x, leaving one dollar on each side. The
    // source reaches the renderer unescaped, so a < b comes back as written.
    const RenderCase cases[] = {
        { u"$$x^2$$", u"<div class=\"math-block\"><f mode=\"display\">x^2</f></div>" },
        { u"  $$ a $$\t", u"<div class=\"math-block\"><f mode=\"display\">a</f></div>" },
        { u"$$bad <x>$$", u"<pre><code>bad &lt;x&gt;</code></pre>" },
        { u"$$ $$", u"<div class=\"math-block\"><f mode=\"display\"></f></div>" },
        { u"$$$$", u"<p>$$$$</p>" },
        { u"$$\na < b\n  c\n $$ \nafter",
            u"<div class=\"math-block\"><f mode=\"display\">a < b\n  c</f></div>\n<p>after</p>" },
        { u"$$\nbad\n", u"<pre><code>bad\n</code></pre>" },
        { u"text\n$$\nx\n$$", u"<p>text $<f mode=\"inline\"> x </f>$</p>" },
        { u"- $a$", u"<ul><li><f mode=\"inline\">a</f></li></ul>" },
    };
    test::expectRenderings(cases, test::bodyWithFormulas);
}

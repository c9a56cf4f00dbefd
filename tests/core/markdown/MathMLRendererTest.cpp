/*
 * Compares the MathML made from TeX-like formulas with the exact markup expected, or expects no
 * result where a formula must be refused. Most tests are tables whose rows go through one checking
 * function, which adds the surrounding element and the label, so a row holds just the inner
 * markup. The later tests probe the limits on length, node count and nesting, then very large
 * sources, and finally the stylesheet that goes with the markup.
 */
#include "core/markdown/MathMLRenderer.h"

#include "MarkdownTestSupport.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct FormulaCase {
    const char16_t* source;
    // Gives a block element when true and an inline one when false; it also decides where the
    // limits of sums go.
    bool displayMode;
    // The markup inside the top-level row; null when the formula must not render.
    const char16_t* markup;
};

// Wraps the inner markup in the element every rendered formula has. The source goes into the label
// as given, so the caller must escape it first.
QString element(const QString& source, bool displayMode, const QString& markup)
{
    return u"<math xmlns=\"http://www.w3.org/1998/Math/MathML\" class=\"math-formula\" display=\""
        + QStringView(displayMode ? u"block" : u"inline") + u"\" aria-label=\"" + source + u"\"><mrow>"
        + markup + u"</mrow></math>";
}

void expectFormula(const FormulaCase& row)
{
    const QString source = QString::fromUtf16(row.source);
    const std::optional<QString> rendered = MathMLRenderer::render(source, row.displayMode);
    // A refused formula gives no value at all, not partial markup. The value is printed here to
    // show what came out instead.
    if (!row.markup) {
        EXPECT_FALSE(rendered) << source.toStdString() << " gave "
                               << rendered.value_or(QString()).toStdString();
        return;
    }
    // A failure here leaves this function before the value is read, but the caller's loop goes on
    // with its next row.
    ASSERT_TRUE(rendered) << source.toStdString();
    // The label is the source with markup characters escaped and control characters replaced.
    QString label = source;
    // The ampersand goes first; after the others, it would escape the ampersands they had just
    // added.
    label.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    // Double quotes are not replaced here, so a row's source must not contain one; the label test
    // further down covers them.
    label.replace(u'\'', QStringLiteral("&#39;")).replace(u'\u0001', QChar::ReplacementCharacter);
    EXPECT_EQ(*rendered, element(label, row.displayMode, QString::fromUtf16(row.markup)))
        << source.toStdString();
}

} // namespace

TEST(MathMLRenderer, AtomsOfPlainCharacters)
{
    // A number takes a single decimal point, so `1.2.3` splits into `1.2` and `.3`. Of the
    // operators that begin alike the longest wins: `<->` is one arrow, not `<-` followed by `>`. A
    // script without a base, a stray closing brace and a blank formula are all refused.
    const FormulaCase cases[] = {
        { u"x", false, u"<mi>x</mi>" },
        { u"ab", false, u"<mi>a</mi><mi>b</mi>" },
        { u"2x", false, u"<mn>2</mn><mi>x</mi>" },
        { u"12.5", false, u"<mn>12.5</mn>" },
        { u"1.2.3", false, u"<mn>1.2</mn><mn>.3</mn>" },
        { u"3.", false, u"<mn>3.</mn>" },
        { u"\u4E09\u5341", false, u"<mn>\u4E09\u5341</mn>" },
        { u"<=", false, u"<mo>\u2264</mo>" },
        { u"a<b", false, u"<mi>a</mi><mo>&lt;</mo><mi>b</mi>" },
        { u"a<->b", false, u"<mi>a</mi><mo>\u2194</mo><mi>b</mi>" },
        { u"a<-b", false, u"<mi>a</mi><mo>\u2190</mo><mi>b</mi>" },
        { u"x:=1", false, u"<mi>x</mi><mo>\u2254</mo><mn>1</mn>" },
        { u"a-b*c/d", false,
            u"<mi>a</mi><mo>\u2212</mo><mi>b</mi><mo>\u00D7</mo><mi>c</mi><mo>/</mo><mi>d</mi>" },
        { u"a~b", false, u"<mi>a</mi><mspace width=\"0.333em\"/><mi>b</mi>" },
        { u"(a, b]", false, nullptr },
        { u"[a, b)", false, u"<mo>[</mo><mi>a</mi><mo>,</mo><mi>b</mi><mo>)</mo>" },
        { u"@", false, u"<mtext>@</mtext>" },
        { u"&", false, u"<mtext>&amp;</mtext>" },
        { u"\u2211", false, u"<mo>\u2211</mo>" },
        { u"\u03B1", false, u"<mi>\u03B1</mi>" },
        // A letter and its combining accent are one character.
        { u"e\u0301", false, u"<mi>e\u0301</mi>" },
        { u"\u0001", false, u"<mtext>\uFFFD</mtext>" },
        { u" \n x \t", false, u"<mi>x</mi>" },
        { u"", false, nullptr },
        { u" \n\t", false, nullptr },
        { u"}", false, nullptr },
        { u"^2", false, nullptr },
    };
    for (const FormulaCase& row : cases)
        expectFormula(row);
}

// A script without braces takes one atom: `x^ab` raises just the `a`, while `x^10` raises the
// whole number. Subscript and superscript may come in either order, with spaces between, but a
// second one of the same kind is refused. Primes count as a superscript: they join one already
// there, as in `f^2'`, yet none may follow them.
TEST(MathMLRenderer, ScriptsAndPrimes)
{
    // In display mode `\sum`, `\lim`, `\max` and `\iint` carry their scripts below and above,
    // while `\int`, `\oint` and `\sin` keep them at the side. Inline, `\sum` does so too. The
    // typed character U+2211 is not treated like the command: its subscript stays at the side even
    // in display mode.
    const FormulaCase cases[] = {
        { u"x^2", false, u"<msup><mi>x</mi><mn>2</mn></msup>" },
        { u"x^10", false, u"<msup><mi>x</mi><mn>10</mn></msup>" },
        { u"x^ab", false, u"<msup><mi>x</mi><mi>a</mi></msup><mi>b</mi>" },
        { u"x^{ab}", false, u"<msup><mi>x</mi><mrow><mi>a</mi><mi>b</mi></mrow></msup>" },
        { u"x_i^2", false, u"<msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup>" },
        { u"x ^2 _i", false, u"<msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup>" },
        { u"f'", false, u"<msup><mi>f</mi><mo>\u2032</mo></msup>" },
        { u"f''", false, u"<msup><mi>f</mi><mo>\u2032\u2032</mo></msup>" },
        { u"f^2'", false, u"<msup><mi>f</mi><mrow><mn>2</mn><mo>\u2032</mo></mrow></msup>" },
        { u"f'^2", false, nullptr },
        { u"x_1_2", false, nullptr },
        { u"x^1^2", false, nullptr },
        { u"x^", false, nullptr },
        { u"x^^", false, nullptr },
        { u"\\sum_{i=1}^n i", true,
            u"<munderover><mo>\u2211</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></"
            u"munderover><mi>i</mi>" },
        { u"\\sum_{i=1}^n i", false,
            u"<msubsup><mo>\u2211</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></msubsup><mi>i</"
            u"mi>" },
        { u"\\lim_{x\\to0}", true,
            u"<munder><mi "
            u"mathvariant=\"normal\">lim</mi><mrow><mi>x</mi><mo>\u2192</mo><mn>0</mn></mrow></munder>" },
        { u"\\max^a", true, u"<mover><mi mathvariant=\"normal\">max</mi><mi>a</mi></mover>" },
        { u"\\sin^2", true, u"<msup><mi mathvariant=\"normal\">sin</mi><mn>2</mn></msup>" },
        { u"\\iint_D", true, u"<munder><mo>\u222C</mo><mi>D</mi></munder>" },
        { u"\\int_a^b", true, u"<msubsup><mo>\u222B</mo><mi>a</mi><mi>b</mi></msubsup>" },
        { u"\\oint_C", true, u"<msub><mo>\u222E</mo><mi>C</mi></msub>" },
        { u"\u2211_i", true, u"<msub><mo>\u2211</mo><mi>i</mi></msub>" },
    };
    for (const FormulaCase& row : cases)
        expectFormula(row);
}

// Arguments must be in braces, so `\frac12`, `\sqrt x` and `\mathbf R` are refused, though a space
// before the brace is allowed. A command's name runs on through every letter that follows, which
// makes `\alphax` an unknown command instead of alpha and x. One unknown command or environment
// refuses the whole formula.
TEST(MathMLRenderer, Commands)
{
    // Inside `\text`, balanced braces are kept as text, `\{` and `\\` lose one backslash, and any
    // other escape such as `\d` stays as typed. MathML wants the base first, so `\overset{a}{b}`
    // and `\sqrt [3]{x}` come out with their two parts in the reverse of the order written.
    const FormulaCase cases[] = {
        { u"\\alpha\\Omega\\infty\\le\\pm", false,
            u"<mi>\u03B1</mi><mi>\u03A9</mi><mi>\u221E</mi><mo>\u2264</mo><mo>\u00B1</mo>" },
        { u"\\# \\$ \\% \\& \\_", false,
            u"<mtext>#</mtext><mtext>$</mtext><mtext>%</mtext><mtext>&amp;</mtext><mtext>_</mtext>" },
        { u"a\\,b\\:c\\;d\\ e\\!f\\quad\\qquad", false,
            u"<mi>a</mi><mspace width=\"0.167em\"/><mi>b</mi><mspace width=\"0.222em\"/><mi>c</mi>"
            u"<mspace width=\"0.278em\"/><mi>d</mi><mspace width=\"0.333em\"/><mi>e</mi><mspace "
            u"width=\"0\"/><mi>f</mi>"
            u"<mspace width=\"1em\"/><mspace width=\"2em\"/>" },
        { u"\\{\\}\\|\\.\\langle\\rfloor", false,
            u"<mo fence=\"true\">{</mo><mo fence=\"true\">}</mo><mo fence=\"true\">\u2016</mo><mo "
            u"fence=\"true\"></mo>"
            u"<mo fence=\"true\">\u27E8</mo><mo fence=\"true\">\u230B</mo>" },
        { u"\\frac{1}{2}", false, u"<mfrac><mrow><mn>1</mn></mrow><mrow><mn>2</mn></mrow></mfrac>" },
        { u"\\tfrac {a} {b}", false, u"<mfrac><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></mfrac>" },
        { u"\\frac12", false, nullptr },
        { u"\\binom{n}{k}", false,
            u"<mrow><mo fence=\"true\" stretchy=\"true\">(</mo><mfrac "
            u"linethickness=\"0\"><mrow><mi>n</mi></mrow>"
            u"<mrow><mi>k</mi></mrow></mfrac><mo fence=\"true\" stretchy=\"true\">)</mo></mrow>" },
        { u"\\sqrt{x}", false, u"<msqrt><mrow><mi>x</mi></mrow></msqrt>" },
        { u"\\sqrt [3]{x}", false, u"<mroot><mrow><mi>x</mi></mrow><mrow><mn>3</mn></mrow></mroot>" },
        { u"\\sqrt x", false, nullptr },
        { u"\\text{a {b} \\{c\\} \\\\ \\d}", false,
            u"<mtext xml:space=\"preserve\">a {b} {c} \\ \\d</mtext>" },
        { u"\\text{x<y}", false, u"<mtext xml:space=\"preserve\">x&lt;y</mtext>" },
        { u"\\text{a", false, nullptr },
        { u"\\operatorname{sgn}x", false, u"<mi mathvariant=\"normal\">sgn</mi><mi>x</mi>" },
        { u"\\operatorname{}", false, nullptr },
        { u"\\mathbb{R}", false, u"<mstyle mathvariant=\"double-struck\"><mrow><mi>R</mi></mrow></mstyle>" },
        { u"\\mathbf R", false, nullptr },
        { u"\\hat{a}", false, u"<mover accent=\"true\"><mrow><mi>a</mi></mrow><mo>^</mo></mover>" },
        { u"\\vec{v}", false, u"<mover accent=\"true\"><mrow><mi>v</mi></mrow><mo>\u2192</mo></mover>" },
        { u"\\underline{a}", false,
            u"<munder accentunder=\"true\"><mrow><mi>a</mi></mrow><mo>\u00AF</mo></munder>" },
        { u"\\overset{a}{b}", false, u"<mover><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></mover>" },
        { u"\\underset{a}{b}", false, u"<munder><mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></munder>" },
        { u"a\\pmod{n}", false,
            u"<mi>a</mi><mrow><mo fence=\"true\">(</mo><mi mathvariant=\"normal\">mod</mi><mspace "
            u"width=\"0.222em\"/>"
            u"<mrow><mi>n</mi></mrow><mo fence=\"true\">)</mo></mrow>" },
        { u"\\foo", false, nullptr },
        { u"a \\\\ b", false, nullptr },
        { u"\\begin{matrix}a\\end{matrix}", false, nullptr },
        { u"x\\", false, nullptr },
        { u"\\alphax", false, nullptr },
    };
    for (const FormulaCase& row : cases)
        expectFormula(row);
}

TEST(MathMLRenderer, LeftRightPairs)
{
    // A dot stands for an absent delimiter and yields no element. A pair must close within the
    // braces it was opened in: in `\left( {a \right)} \right)` the inner `\right)` has no partner
    // inside its group. A plain `<` is not accepted as a delimiter, while `\langle` is.
    const FormulaCase cases[] = {
        { u"\\left[ 0, 1 \\right]", false,
            u"<mrow><mo fence=\"true\" stretchy=\"true\">[</mo><mn>0</mn><mo>,</mo><mn>1</mn>"
            u"<mo fence=\"true\" stretchy=\"true\">]</mo></mrow>" },
        { u"\\left. x \\right|", false,
            u"<mrow><mi>x</mi><mo fence=\"true\" stretchy=\"true\">|</mo></mrow>" },
        { u"\\left\\langle a\\rightarrow b \\right\\rangle", false,
            u"<mrow><mo fence=\"true\" stretchy=\"true\">\u27E8</mo><mi>a</mi><mo>\u2192</mo><mi>b</mi>"
            u"<mo fence=\"true\" stretchy=\"true\">\u27E9</mo></mrow>" },
        { u"\\left(\\left|x\\right|\\right)", false,
            u"<mrow><mo fence=\"true\" stretchy=\"true\">(</mo><mrow><mo fence=\"true\" "
            u"stretchy=\"true\">|</mo>"
            u"<mi>x</mi><mo fence=\"true\" stretchy=\"true\">|</mo></mrow><mo fence=\"true\" "
            u"stretchy=\"true\">)</mo></mrow>" },
        { u"\\left( x", false, nullptr },
        { u"\\right)", false, nullptr },
        { u"\\left( {a \\right)} \\right)", false, nullptr },
        { u"\\left< x \\right>", false, nullptr },
        { u"\\left\\foo x \\right)", false, nullptr },
    };
    for (const FormulaCase& row : cases)
        expectFormula(row);
}

TEST(MathMLRenderer, LabelCarriesTheSourceEscapedForAnAttribute)
{
    // In the label all five markup characters are escaped, since it sits in a quoted attribute. In
    // the element's text the quotes can stay as they are.
    const std::optional<QString> rendered = MathMLRenderer::render(QStringLiteral("\\text{\"'<&>}"), false);
    ASSERT_TRUE(rendered);
    EXPECT_EQ(*rendered,
        element(QStringLiteral("\\text{&quot;&#39;&lt;&amp;&gt;}"), false,
            QStringLiteral("<mtext xml:space=\"preserve\">\"'&lt;&amp;&gt;</mtext>")));
}

TEST(MathMLRenderer, LengthCountsCharactersNotCodeUnits)
{
    // The command and its braces take 7 characters, so 4096 - 7 letters reach the limit of 4,096
    // exactly. `\text` also keeps the node limit out of the way: that many bare letters would be
    // refused for their nodes.
    const auto text = [](const QString& character, int count) -> QString {
        return u"\\text{" + character.repeated(count) + u'}';
    };
    EXPECT_TRUE(MathMLRenderer::render(text(QStringLiteral("a"), 4096 - 7), false));
    EXPECT_FALSE(MathMLRenderer::render(text(QStringLiteral("a"), 4096 - 6), false));
    // Each accented letter is two code units but one character.
    EXPECT_TRUE(MathMLRenderer::render(text(QStringLiteral("e\u0301"), 4096 - 7), false));
    // 4,090 accented letters and the 7 characters around them make 4,097, one too many. The
    // accepted row above already has 8,185 code units.
    EXPECT_FALSE(MathMLRenderer::render(text(QStringLiteral("e\u0301"), 4096 - 6), false));
}

TEST(MathMLRenderer, NodeAndDepthLimits)
{
    EXPECT_TRUE(MathMLRenderer::render(QString(2048, u'a'), false));
    // Each bare letter is a node, so this is one over the limit of 2,048.
    EXPECT_FALSE(MathMLRenderer::render(QString(2049, u'a'), false));
    // A group is a node of its own: 1,024 groups of one letter each make 2,048 nodes.
    EXPECT_TRUE(MathMLRenderer::render(QStringLiteral("{a}").repeated(1024), false));
    EXPECT_FALSE(MathMLRenderer::render(QStringLiteral("{a}").repeated(1025), false));

    const auto nested
        = [](int depth) -> QString { return QString(depth, u'{') + u'x' + QString(depth, u'}'); };
    // A single letter in 65 groups is far below the length and node limits, so depth alone decides
    // here.
    EXPECT_TRUE(MathMLRenderer::render(nested(64), false));
    EXPECT_FALSE(MathMLRenderer::render(nested(65), false));
    // `\left` pairs go by the same depth limit as braces. At 65 pairs the source has 846
    // characters, well within the permitted length.
    const auto nestedPairs = [](int depth) -> QString {
        return QStringLiteral("\\left(").repeated(depth) + u'x' + QStringLiteral("\\right)").repeated(depth);
    };
    EXPECT_TRUE(MathMLRenderer::render(nestedPairs(64), false));
    EXPECT_FALSE(MathMLRenderer::render(nestedPairs(65), false));
}

TEST(MathMLRenderer, HostileSourcesFailWithoutExhaustingTheStack)
{
    // Apart from the last, these open groups, pairs or text and never close them; a parser
    // descending one call per opening would go 100,000 levels deep or more. The last is well
    // formed and fails for its length alone.
    const QString sources[] = {
        QString(1 << 20, u'{'),
        QStringLiteral("\\left(").repeated(100000),
        QStringLiteral("\\sqrt{").repeated(100000),
        QStringLiteral("x^{").repeated(100000),
        u"\\text{" + QString(1 << 20, u'{'),
        QString(10 << 20, u'a'),
    };
    // Just the first 20 code units go into the message, as the sources run to millions.
    for (const QString& source : sources)
        EXPECT_FALSE(MathMLRenderer::render(source, true)) << source.left(20).toStdString();

    // One character ten mebibytes long, a letter with endless combining marks, is one identifier.
    const QString accented = u'a' + QString(10 << 20, QChar(0x0301));
    const std::optional<QString> rendered = MathMLRenderer::render(accented, true);
    ASSERT_TRUE(rendered);
    // Only the end is compared, because the label before it repeats the whole source.
    EXPECT_TRUE(rendered->endsWith(u"><mrow><mi>" + accented + u"</mi></mrow></math>"));
}

TEST(MathMLRenderer, StylesheetStylesBothClasses)
{
    // The class names must match those in the markup: `math-formula` is the one on each rendered
    // element. On screen a formula wider than its block scrolls sideways; in print the overflow is
    // hidden, as paper cannot scroll.
    EXPECT_EQ(MathMLRenderer::stylesheet(),
        QStringLiteral(
            "math.math-formula{font-size:1.05em}\n"
            ".math-block{margin:12px 0;padding:0.6em 0;overflow-x:auto}\n"
            ".math-block math.math-formula{font-size:1.15em;width:max-content;margin-inline:auto}\n"
            "@media print{.math-block{overflow:hidden}}"));
}

/*
 * Maps the name of a formula command to its kind, its text and the place of its scripts, through
 * one hash table keyed by the exact name. The first lookup fills the table group by group; later
 * ones only read it, and the delimiter lookup is a filter over the same table. Operators typed as
 * several plain characters sit apart in an ordered array. Keys and values are views of string
 * literals, so a result stays valid for as long as the program runs.
 */
#include "core/markdown/MathMLSymbols.h"

#include <string_view>
#include <unordered_map>

namespace quorvel {

namespace {

using Kind = MathMLSymbols::Command::Kind;
using Table = std::unordered_map<std::u16string_view, MathMLSymbols::Command>;

// All entries of one call share a kind and a placement, so a group that differs in either needs a
// call of its own. A name already in the table keeps its first meaning, because emplace ignores a
// duplicate key without any sign.
void add(Table& table, Kind kind,
    std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> entries,
    ScriptPlacement placement = ScriptPlacement::side)
{
    // Only views are stored, not the characters: entries have to be string literals, or the table
    // would point at text that is gone after the call.
    for (const auto& [name, value] : entries)
        table.emplace(name,
            MathMLSymbols::Command { kind, QStringView(value.data(), qsizetype(value.size())), placement });
}

// Keys are the text after the backslash and differ by case: "gamma" gives U+03B3, "Gamma" gives
// U+0393.
Table makeCommands()
{
    Table table;
    add(table, Kind::escapedCharacter,
        { { u"#", u"#" }, { u"$", u"$" }, { u"%", u"%" }, { u"&", u"&" }, { u"_", u"_" } });
    // Greek letters.
    add(table, Kind::identifier,
        { { u"alpha", u"\u03B1" }, { u"beta", u"\u03B2" }, { u"gamma", u"\u03B3" }, { u"delta", u"\u03B4" },
            { u"epsilon", u"\u03F5" }, { u"varepsilon", u"\u03B5" }, { u"zeta", u"\u03B6" },
            { u"eta", u"\u03B7" }, { u"theta", u"\u03B8" }, { u"vartheta", u"\u03D1" },
            { u"iota", u"\u03B9" }, { u"kappa", u"\u03BA" }, { u"lambda", u"\u03BB" }, { u"mu", u"\u03BC" },
            { u"nu", u"\u03BD" }, { u"xi", u"\u03BE" }, { u"omicron", u"\u03BF" }, { u"pi", u"\u03C0" },
            { u"varpi", u"\u03D6" }, { u"rho", u"\u03C1" }, { u"varrho", u"\u03F1" }, { u"sigma", u"\u03C3" },
            { u"varsigma", u"\u03C2" }, { u"tau", u"\u03C4" }, { u"upsilon", u"\u03C5" },
            { u"phi", u"\u03D5" }, { u"varphi", u"\u03C6" }, { u"chi", u"\u03C7" }, { u"psi", u"\u03C8" },
            { u"omega", u"\u03C9" }, { u"Gamma", u"\u0393" }, { u"Delta", u"\u0394" },
            { u"Theta", u"\u0398" }, { u"Lambda", u"\u039B" }, { u"Xi", u"\u039E" }, { u"Pi", u"\u03A0" },
            { u"Sigma", u"\u03A3" }, { u"Upsilon", u"\u03A5" }, { u"Phi", u"\u03A6" }, { u"Psi", u"\u03A8" },
            { u"Omega", u"\u03A9" } });
    // Other identifier symbols.
    add(table, Kind::identifier,
        { { u"infty", u"\u221E" }, { u"partial", u"\u2202" }, { u"nabla", u"\u2207" }, { u"ell", u"\u2113" },
            { u"hbar", u"\u210F" }, { u"imath", u"\u0131" }, { u"jmath", u"\u0237" }, { u"Re", u"\u211C" },
            { u"Im", u"\u2111" }, { u"aleph", u"\u2135" } });
    // Synonyms such as "le" and "leq" need an entry each, since a lookup matches the whole name
    // and knows no aliases.
    add(table, Kind::operatorSymbol,
        { { u"times", u"\u00D7" }, { u"div", u"\u00F7" }, { u"cdot", u"\u00B7" }, { u"pm", u"\u00B1" },
            { u"mp", u"\u2213" }, { u"le", u"\u2264" }, { u"leq", u"\u2264" }, { u"ge", u"\u2265" },
            { u"geq", u"\u2265" }, { u"ne", u"\u2260" }, { u"neq", u"\u2260" }, { u"approx", u"\u2248" },
            { u"sim", u"\u223C" }, { u"simeq", u"\u2243" }, { u"equiv", u"\u2261" }, { u"propto", u"\u221D" },
            { u"in", u"\u2208" }, { u"notin", u"\u2209" }, { u"ni", u"\u220B" }, { u"subset", u"\u2282" },
            { u"subseteq", u"\u2286" }, { u"supset", u"\u2283" }, { u"supseteq", u"\u2287" },
            { u"cup", u"\u222A" }, { u"cap", u"\u2229" }, { u"setminus", u"\u2216" }, { u"land", u"\u2227" },
            { u"lor", u"\u2228" }, { u"neg", u"\u00AC" }, { u"forall", u"\u2200" }, { u"exists", u"\u2203" },
            { u"to", u"\u2192" }, { u"rightarrow", u"\u2192" }, { u"leftarrow", u"\u2190" },
            { u"leftrightarrow", u"\u2194" }, { u"Rightarrow", u"\u21D2" }, { u"Leftarrow", u"\u21D0" },
            { u"Leftrightarrow", u"\u21D4" }, { u"mapsto", u"\u21A6" }, { u"ldots", u"\u2026" },
            { u"dots", u"\u2026" }, { u"cdots", u"\u22EF" }, { u"vdots", u"\u22EE" }, { u"ddots", u"\u22F1" },
            { u"circ", u"\u2218" }, { u"bullet", u"\u2022" }, { u"oplus", u"\u2295" },
            { u"otimes", u"\u2297" }, { u"parallel", u"\u2225" }, { u"perp", u"\u22A5" },
            { u"angle", u"\u2220" }, { u"degree", u"\u00B0" } });
    // Large operators: single and contour integrals keep their scripts beside them, even in
    // display mode; sums, products, unions, intersections and double and triple integrals
    // take limits.
    add(table, Kind::operatorSymbol, { { u"int", u"\u222B" }, { u"oint", u"\u222E" } });
    // Without the explicit placement these would fall back to the default, side, like the two
    // integrals above.
    add(table, Kind::operatorSymbol,
        { { u"sum", u"\u2211" }, { u"prod", u"\u220F" }, { u"coprod", u"\u2210" }, { u"bigcup", u"\u22C3" },
            { u"bigcap", u"\u22C2" }, { u"iint", u"\u222C" }, { u"iiint", u"\u222D" } },
        ScriptPlacement::limits);
    // The value repeats the name because a Command does not carry its key, and the text to set has
    // to be in it.
    add(table, Kind::namedFunction,
        { { u"sin", u"sin" }, { u"cos", u"cos" }, { u"tan", u"tan" }, { u"cot", u"cot" }, { u"sec", u"sec" },
            { u"csc", u"csc" }, { u"arcsin", u"arcsin" }, { u"arccos", u"arccos" }, { u"arctan", u"arctan" },
            { u"sinh", u"sinh" }, { u"cosh", u"cosh" }, { u"tanh", u"tanh" }, { u"log", u"log" },
            { u"ln", u"ln" }, { u"exp", u"exp" }, { u"det", u"det" }, { u"gcd", u"gcd" } });
    // Apart from the functions above for their placement alone; the kind is the same.
    add(table, Kind::namedFunction, { { u"lim", u"lim" }, { u"max", u"max" }, { u"min", u"min" } },
        ScriptPlacement::limits);
    // "\!" is a zero-width space rather than a negative one.
    add(table, Kind::space,
        { { u",", u"0.167em" }, { u":", u"0.222em" }, { u";", u"0.278em" }, { u" ", u"0.333em" },
            { u"!", u"0" }, { u"quad", u"1em" }, { u"qquad", u"2em" } });
    // The key "|" is a backslash followed by a bar and gives the double bar U+2016, while the
    // single bar is reached as "vert". The "." entry has an empty value but still counts as found.
    add(table, Kind::delimiter,
        { { u"{", u"{" }, { u"lbrace", u"{" }, { u"}", u"}" }, { u"rbrace", u"}" }, { u"langle", u"\u27E8" },
            { u"rangle", u"\u27E9" }, { u"vert", u"|" }, { u"lvert", u"|" }, { u"rvert", u"|" },
            { u"Vert", u"\u2016" }, { u"lVert", u"\u2016" }, { u"rVert", u"\u2016" }, { u"|", u"\u2016" },
            { u"lfloor", u"\u230A" }, { u"rfloor", u"\u230B" }, { u"lceil", u"\u2308" },
            { u"rceil", u"\u2309" }, { u".", u"" } });
    // The values are keywords of MathML's mathvariant attribute, not characters to show, so their
    // spelling is fixed by that standard.
    add(table, Kind::mathVariant,
        { { u"mathrm", u"normal" }, { u"mathbf", u"bold" }, { u"mathit", u"italic" },
            { u"mathsf", u"sans-serif" }, { u"mathtt", u"monospace" }, { u"mathbb", u"double-struck" },
            { u"mathcal", u"script" }, { u"mathfrak", u"fraktur" } });
    // "hat" and "widehat" yield equal commands, as do "bar" and "overline": code that must tell
    // them apart has to look at the name.
    add(table, Kind::overAccent,
        { { u"hat", u"^" }, { u"widehat", u"^" }, { u"bar", u"\u00AF" }, { u"overline", u"\u00AF" },
            { u"vec", u"\u2192" }, { u"dot", u"\u02D9" }, { u"ddot", u"\u00A8" } });
    return table;
}

} // namespace

std::optional<MathMLSymbols::Command> MathMLSymbols::command(QStringView name)
{
    // The language runs this initialisation once even when several threads arrive together, and
    // the table is const afterwards, so lookups need no lock.
    static const Table commands = makeCommands();
    // The key is a view of the caller's own UTF-16 units, which spares a string allocation for
    // each lookup. It is used for this search only and not kept.
    const auto found = commands.find(std::u16string_view(name.utf16(), size_t(name.size())));
    return found == commands.end() ? std::nullopt : std::optional(found->second);
}

// A name that is known but of another kind gives nothing, just like an unknown one: "langle"
// yields U+27E8, "alpha" yields no value. For "." the optional holds an empty view, so test the
// optional itself and not whether the text is empty.
std::optional<QStringView> MathMLSymbols::delimiter(QStringView name)
{
    const std::optional<Command> found = command(name);
    return found && found->kind == Command::Kind::delimiter ? std::optional(found->value) : std::nullopt;
}

std::span<const MathMLSymbols::CompoundOperator> MathMLSymbols::compoundOperators()
{
    // Static, because the returned span refers to this array after the function has ended. An
    // entry that begins with another entry's text must stand before it.
    static constexpr CompoundOperator operators[] = {
        { u"<->", u"\u2194" },
        { u"->", u"\u2192" },
        { u"<-", u"\u2190" },
        { u"<=", u"\u2264" },
        { u">=", u"\u2265" },
        { u"!=", u"\u2260" },
        { u":=", u"\u2254" },
    };
    return operators;
}

} // namespace quorvel

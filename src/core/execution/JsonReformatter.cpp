/*
 * Checks a JSON text strictly and writes it again with sorted keys, either indented or compact.
 * The parser makes one pass and records a flat list of nodes that point back into the source text
 * instead of copying it. The writer then walks that list recursively, using the recorded subtree
 * sizes to jump from one element to the next. It trusts the parser's checks and repeats none of
 * them, so it may run only on the nodes of a successful parse and while the source text is still
 * alive.
 */
#include "core/execution/JsonReformatter.h"

#include "core/foundation/JsonStreamWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quorvel::JsonReformatter {
namespace {

// Bounds the recursion of the parser and, since the writer descends through the same nesting, of
// the writer too. The outermost container has depth 0, so 512 nested containers pass and a 513th
// is refused.
constexpr int maximumDepth = 512;

// The parsed document as a flat list in source order: a container is followed by its elements
// (for an object: key, value, key, value, ...), each with the size of its subtree so that a
// writer can step over it.
struct Node {
    enum class Kind : std::uint8_t { object, array, string, number, trueValue, falseValue, null };
    Kind kind;
    bool hasEscapes = false;
    // For an object this counts members, not keys and values separately. {"a":[1,2]} gives five
    // nodes: the object (one child, subtree size 5), the key, the array (two children, size 3) and
    // the two numbers.
    std::uint32_t childCount = 0;
    // Offsets into the source text, with end just past the last character. Containers, true, false
    // and null leave both at 0.
    qsizetype begin = 0; // source span: a string without its quotes, a number's literal
    qsizetype end = 0;
    qsizetype subtreeSize = 1; // this node and everything inside it
};

// A recursive-descent parser with a single cursor, m_at, that only moves forward. Every parse
// method returns false at the first error, and the callers pass that straight up; nodes is then
// incomplete and must not be used.
class Parser {
public:
    explicit Parser(QStringView text)
        : m_text(text)
    {
        // Every value takes at least two characters with its separator; most take many more.
        nodes.reserve(size_t(text.size() / 8 + 16));
    }

    bool parseDocument()
    {
        skipWhiteSpace();
        // Only an object or an array may be the whole document; a bare string or number is
        // refused.
        if (m_at >= m_text.size() || (m_text[m_at] != u'{' && m_text[m_at] != u'['))
            return false;
        if (!parseValue(0))
            return false;
        skipWhiteSpace();
        // Anything but white space after the closing bracket makes the document invalid.
        return m_at == m_text.size();
    }

    std::vector<Node> nodes;

private:
    bool parseValue(int depth)
    {
        skipWhiteSpace();
        if (m_at >= m_text.size())
            return false;
        switch (m_text[m_at].unicode()) {
        case u'{':
            return parseContainer(Node::Kind::object, u'}', depth);
        case u'[':
            return parseContainer(Node::Kind::array, u']', depth);
        case u'"':
            return parseString();
        case u't':
            return parseWord(u"true", Node::Kind::trueValue);
        case u'f':
            return parseWord(u"false", Node::Kind::falseValue);
        case u'n':
            return parseWord(u"null", Node::Kind::null);
        default:
            // Any other character ends up here, and parseNumber refuses it for want of a digit.
            // This is also how the trailing comma in "[1,]" is caught.
            return parseNumber();
        }
    }

    bool parseContainer(Node::Kind kind, char16_t closing, int depth)
    {
        if (depth >= maximumDepth)
            return false;
        // An index, not a reference: parsing the children appends to nodes, which may move its
        // storage.
        const size_t index = nodes.size();
        nodes.push_back(Node { kind });
        ++m_at;
        skipWhiteSpace();
        if (m_at < m_text.size() && m_text[m_at] == closing) {
            ++m_at;
            // An empty container keeps the defaults: no children and a subtree size of 1.
            return true;
        }
        for (;;) {
            if (kind == Node::Kind::object) {
                skipWhiteSpace();
                // A key is required after every comma, so {"a":1,} is refused.
                if (m_at >= m_text.size() || m_text[m_at] != u'"' || !parseString())
                    return false;
                skipWhiteSpace();
                if (m_at >= m_text.size() || m_text[m_at] != u':')
                    return false;
                ++m_at;
            }
            if (!parseValue(depth + 1))
                return false;
            ++nodes[index].childCount;
            skipWhiteSpace();
            if (m_at >= m_text.size())
                return false;
            const QChar next = m_text[m_at++];
            if (next == closing)
                break;
            if (next != u',')
                return false;
        }
        // Known only now, when all descendants have been appended after the container's own node.
        nodes[index].subtreeSize = qsizetype(nodes.size() - index);
        return true;
    }

    // Expects the cursor on the opening quote and leaves it after the closing one. Escapes are
    // only checked here; the writer resolves them. Object keys pass through here as well as string
    // values.
    bool parseString()
    {
        ++m_at; // the opening quote
        Node node { Node::Kind::string };
        node.begin = m_at;
        while (m_at < m_text.size()) {
            const char16_t c = m_text[m_at].unicode();
            if (c == u'"') {
                node.end = m_at++;
                nodes.push_back(node);
                return true;
            }
            // Control characters must be written as escapes, so a raw line break or tab inside a
            // string is refused.
            if (c < 0x20)
                return false;
            if (c != u'\\') {
                ++m_at;
                continue;
            }
            node.hasEscapes = true;
            if (++m_at >= m_text.size())
                return false;
            const char16_t escaped = m_text[m_at++].unicode();
            if (escaped == u'u') {
                const int unit = hexUnit();
                if (unit < 0)
                    return false;
                // A low surrogate is valid only as the second half of a pair, which the branch
                // below consumes; met here, it has no first half.
                if (QChar::isLowSurrogate(char32_t(unit)))
                    return false;
                if (QChar::isHighSurrogate(char32_t(unit))) {
                    // Only a pair makes a character; half of one has no UTF-8 form.
                    if (m_at + 1 >= m_text.size() || m_text[m_at] != u'\\' || m_text[m_at + 1] != u'u')
                        return false;
                    m_at += 2;
                    const int low = hexUnit();
                    if (low < 0 || !QChar::isLowSurrogate(char32_t(low)))
                        return false;
                }
            } else if (!QStringView(u"\"\\/bfnrt").contains(QChar(escaped))) {
                return false;
            }
        }
        return false;
    }

    // Reads four hex digits at the cursor and returns their value, 0 to 65535, or -1 when digits
    // are missing or wrong. "00e9" runs through 0, 0, 14 and 14 * 16 + 9 = 233.
    int hexUnit()
    {
        if (m_at + 4 > m_text.size())
            return -1;
        int value = 0;
        for (int digit = 0; digit < 4; ++digit) {
            const char16_t c = m_text[m_at++].unicode();
            value *= 16;
            if (c >= u'0' && c <= u'9')
                value += c - u'0';
            else if (c >= u'a' && c <= u'f')
                value += c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                value += c - u'A' + 10;
            else
                return -1;
        }
        return value;
    }

    // What follows the word is not checked here. "[truex]" still fails, because parseContainer
    // then finds neither a comma nor the closing bracket.
    bool parseWord(QStringView word, Node::Kind kind)
    {
        if (!m_text.sliced(m_at).startsWith(word))
            return false;
        m_at += word.size();
        nodes.push_back(Node { kind });
        return true;
    }

    bool parseNumber()
    {
        const qsizetype begin = m_at;
        const auto digits = [&] {
            const qsizetype start = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= u'0' && m_text[m_at] <= u'9')
                ++m_at;
            return m_at - start;
        };
        if (m_at < m_text.size() && m_text[m_at] == u'-')
            ++m_at;
        const qsizetype integerStart = m_at;
        const qsizetype integerDigits = digits();
        // At least one digit is needed, and a leading zero must stand alone: "0" and "-0.5" pass,
        // "01" and "-" do not.
        if (integerDigits == 0 || (integerDigits > 1 && m_text[integerStart] == u'0'))
            return false;
        if (m_at < m_text.size() && m_text[m_at] == u'.') {
            ++m_at;
            if (digits() == 0)
                return false;
        }
        if (m_at < m_text.size() && (m_text[m_at] == u'e' || m_text[m_at] == u'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == u'+' || m_text[m_at] == u'-'))
                ++m_at;
            if (digits() == 0)
                return false;
        }
        // A number beyond the range of a double has no faithful written form.
        const QByteArray literal = m_text.sliced(begin, m_at - begin).toLatin1();
        // strtod gives infinity for a literal such as 1e400, which is refused here.
        if (!std::isfinite(std::strtod(literal.constData(), nullptr)))
            return false;
        Node node { Node::Kind::number };
        node.begin = begin;
        node.end = m_at;
        nodes.push_back(node);
        return true;
    }

    void skipWhiteSpace()
    {
        while (m_at < m_text.size()) {
            const char16_t c = m_text[m_at].unicode();
            // JSON allows just these four as white space; other Unicode spaces are errors.
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return;
            ++m_at;
        }
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

// Turns the node list back into text. It holds only a view of the source and a reference to the
// nodes, so both must outlive it; reformatted keeps them alive until the result is returned.
class Writer {
public:
    Writer(QStringView text, const std::vector<Node>& nodes, bool pretty)
        : m_text(text)
        , m_nodes(nodes)
        , m_out(pretty ? JsonStreamWriter::Form::pretty : JsonStreamWriter::Form::compact,
              text.size() + text.size() / 2)
    {
    }

    QString written()
    {
        write(0);
        return QString::fromUtf8(m_out.bytes());
    }

private:
    // The string's value with its escapes resolved; the parser has checked every escape.
    QString decoded(const Node& node) const
    {
        const QStringView raw = m_text.sliced(node.begin, node.end - node.begin);
        if (!node.hasEscapes)
            return raw.toString();
        QString result;
        result.reserve(raw.size());
        for (qsizetype at = 0; at < raw.size(); ++at) {
            if (raw[at] != u'\\') {
                result += raw[at];
                continue;
            }
            // Reading past the backslash needs no bounds check, because the parser accepts no
            // string that ends in the middle of an escape.
            const char16_t escaped = raw[++at].unicode();
            switch (escaped) {
            case u'b':
                result += u'\b';
                break;
            case u'f':
                result += u'\f';
                break;
            case u'n':
                result += u'\n';
                break;
            case u'r':
                result += u'\r';
                break;
            case u't':
                result += u'\t';
                break;
            case u'u':
                // Each escape yields one UTF-16 unit. A surrogate pair arrives as two escapes in a
                // row, and its halves join up in the result without special handling.
                result += QChar(char16_t(raw.sliced(at + 1, 4).toUShort(nullptr, 16)));
                at += 4;
                break;
            default:
                // The quote, the backslash and the slash stand for themselves.
                result += QChar(escaped);
                break;
            }
        }
        return result;
    }

    // A string without escapes is passed on as a view of the source, which saves a copy.
    void writeString(const Node& node)
    {
        if (node.hasEscapes)
            m_out.value(decoded(node));
        else
            m_out.value(m_text.sliced(node.begin, node.end - node.begin));
    }

    // Writes the node at `index`; returns the index after its subtree.
    qsizetype write(qsizetype index)
    {
        const Node& node = m_nodes[size_t(index)];
        switch (node.kind) {
        case Node::Kind::string:
            writeString(node);
            break;
        case Node::Kind::trueValue:
            m_out.value(true);
            break;
        case Node::Kind::falseValue:
            m_out.value(false);
            break;
        case Node::Kind::null:
            m_out.nullValue();
            break;
        case Node::Kind::number:
            writeNumber(node);
            break;
        case Node::Kind::array: {
            m_out.beginArray();
            // The first child directly follows its container, and each call returns where the next
            // sibling starts.
            qsizetype child = index + 1;
            for (std::uint32_t count = 0; count < node.childCount; ++count)
                child = write(child);
            m_out.endArray();
            break;
        }
        case Node::Kind::object:
            writeObject(index, node);
            break;
        }
        return index + node.subtreeSize;
    }

    // Collects the members first, since they must be sorted before anything is written. In
    // {"b":1,"a":2} the keys are nodes 1 and 3 and the values nodes 2 and 4, so the list holds (b,
    // 2) and (a, 4) and is written as a, b.
    void writeObject(qsizetype index, const Node& node)
    {
        struct Member {
            QString key;
            qsizetype value;
        };
        std::vector<Member> members;
        members.reserve(size_t(node.childCount));
        qsizetype child = index + 1;
        for (std::uint32_t count = 0; count < node.childCount; ++count) {
            const qsizetype value = child + 1;
            // Keys are compared with their escapes resolved, so two spellings of the same key
            // count as repeats.
            members.push_back(Member { decoded(m_nodes[size_t(child)]), value });
            child = value + m_nodes[size_t(value)].subtreeSize;
        }
        // The sort must be stable: repeated keys then stay in source order, which the skip below
        // relies on. Keys are ordered by UTF-16 unit, not by language, so "Z" comes before "a".
        std::stable_sort(
            members.begin(), members.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
        m_out.beginObject();
        for (size_t position = 0; position < members.size(); ++position) {
            // Of repeated keys the last one written counts, as when the document is read.
            if (position + 1 < members.size() && members[position + 1].key == members[position].key)
                continue;
            m_out.key(members[position].key);
            write(members[position].value);
        }
        m_out.endObject();
    }

    void writeNumber(const Node& node)
    {
        const QByteArray literal = m_text.sliced(node.begin, node.end - node.begin).toLatin1();
        // Integers are passed on digit for digit, because a double would round long ones:
        // 9007199254740993 would become 9007199254740992. Numbers with a fraction or exponent do
        // go through a double, so their spelling may change.
        const bool integer = !literal.contains('.') && !literal.contains('e') && !literal.contains('E');
        if (integer)
            m_out.numberLiteral(QLatin1StringView(literal));
        else
            m_out.value(std::strtod(literal.constData(), nullptr));
    }

    QStringView m_text;
    const std::vector<Node>& m_nodes;
    JsonStreamWriter m_out;
};

} // namespace

// Returns nothing when the text is not valid JSON or is nested too deeply. The parser must stay in
// scope while the writer runs, because the writer reads its nodes by reference.
std::optional<QString> reformatted(const QString& text, bool pretty)
{
    Parser parser(text);
    if (!parser.parseDocument())
        return std::nullopt;
    return Writer(text, parser.nodes, pretty).written();
}

} // namespace quorvel::JsonReformatter

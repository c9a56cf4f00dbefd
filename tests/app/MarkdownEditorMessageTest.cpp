/*
 * Pins how a MarkdownEditorMessage is read from one line of JSON, and that writing it and reading
 * it again loses nothing. A table pairs each line with the kind it must decode to, or with words
 * its refusal must hold, and one parameterised body runs the rows. Accepted rows go through
 * encoded() and decode() a second time. Two plain tests cover inputs built at run time: a line
 * over the size limit, and a setup carrying the current protocol version.
 */
#include "app/channel/MarkdownEditorMessage.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using Kind = MarkdownEditorMessage::Kind;

// One row of the table. A row with a kind must be accepted and a row without one must be refused;
// the test body picks its checks by that alone.
struct DecodeCase {
    const char* line;
    // The kind of message the line is, or nothing with words its refusal holds.
    std::optional<Kind> kind;
    // Read only for rows without a kind. It is a fragment looked up inside the refusal, so the
    // words around it may change.
    const char* refusal = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase. It makes a failing row show its JSON line, where the default would be a dump of the
// struct's bytes.
void PrintTo(const DecodeCase& entry, std::ostream* out)
{
    *out << entry.line;
}

class MarkdownEditorMessageDecoding : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(MarkdownEditorMessageDecoding, TakesWellFormedMessagesAndSaysWhyOthersAreRefused)
{
    const DecodeCase& entry = GetParam();
    const MarkdownEditorMessage::Decoded decoded = MarkdownEditorMessage::decode(entry.line);
    // Stops here on a mismatch, since the branch for accepted rows dereferences decoded.message.
    // The refusal is printed to show why a line that should pass did not.
    ASSERT_EQ(decoded.message.has_value(), entry.kind.has_value()) << decoded.refusal.toStdString();
    // The round trip cuts one byte off encoded() before decoding it. That byte must lie after the
    // closing brace, because a line without its brace is refused, as the last row of the table
    // shows.
    if (entry.kind) {
        EXPECT_EQ(decoded.message->kind, *entry.kind);
        EXPECT_TRUE(decoded.refusal.isEmpty());
        // What it decodes to is what it encodes to again.
        EXPECT_EQ(
            MarkdownEditorMessage::decode(decoded.message->encoded().chopped(1)).message, decoded.message);
        return;
    }
    EXPECT_TRUE(decoded.refusal.contains(QLatin1StringView(entry.refusal))) << decoded.refusal.toStdString();
}

// The rows sit at the edges of each rule. A window goes up to 4294967295, which is 2^32 - 1, so
// 4294967296 and -1 are out of range. 1e20 is whole and gets the range refusal, while 0.25 and the
// text "1" are refused as no whole number. The files list is required for open but optional for
// recents, and a number inside it draws the same refusal as a relative path. A link's scheme may
// be in capitals, as HTTP shows; a kind may not, as Present shows.
INSTANTIATE_TEST_SUITE_P(EveryKind, MarkdownEditorMessageDecoding,
    ::testing::Values(
        // setup: the version and the language it needs, the recent files it may carry.
        DecodeCase { R"({"kind":"setup","version":1,"language":"zh-Hans","files":["/a.md"]})", Kind::setup },
        DecodeCase { R"({"kind":"setup","language":"en"})", {}, "\"version\" is missing" },
        DecodeCase { R"({"kind":"setup","version":0,"language":"en"})", {}, "\"version\" is out of range" },
        DecodeCase {
            R"({"kind":"setup","version":1.5,"language":"en"})", {}, "\"version\" is not a whole number" },
        DecodeCase { R"({"kind":"setup","version":1,"language":"fr"})", {}, "names no language" },
        DecodeCase { R"({"kind":"setup","version":1,"language":""})", {}, "names no language" },
        DecodeCase {
            R"({"kind":"setup","version":1,"language":"en","files":["a.md"]})", {}, "absolute path" },
        DecodeCase { R"({"kind":"present"})", Kind::present },
        DecodeCase { R"({"kind":"present","window":"1"})", {}, "\"window\" is not a whole number" },
        // toggle: the active window, a 32-bit window id.
        DecodeCase { R"({"kind":"toggle","window":4294967295})", Kind::toggle },
        DecodeCase { R"({"kind":"toggle","window":-1})", {}, "\"window\" is out of range" },
        DecodeCase { R"({"kind":"toggle","window":4294967296})", {}, "\"window\" is out of range" },
        DecodeCase { R"({"kind":"toggle","window":1e20})", {}, "\"window\" is out of range" },
        DecodeCase { R"({"kind":"open","files":["/home/me/notes.md","/tmp/x y.md"]})", Kind::open },
        // A request's time of sending, on a clock that never goes below zero.
        DecodeCase { R"({"kind":"open","files":["/a.md"],"sent":123456789})", Kind::open },
        DecodeCase { R"({"kind":"present","sent":-5})", {}, "\"sent\" is out of range" },
        // recents: the list, and the one it replaced.
        DecodeCase { R"({"kind":"recents","files":["/b.md","/a.md"],"previous":["/a.md"]})", Kind::recents },
        DecodeCase { R"({"kind":"recents","files":["/b.md"],"previous":["a.md"]})", {}, "absolute path" },
        // An empty list is still a list, and stays one through its encoding.
        DecodeCase { R"({"kind":"open","files":[]})", Kind::open },
        DecodeCase { R"({"kind":"open"})", {}, "\"files\" is missing" },
        DecodeCase { R"({"kind":"open","files":"/a.md"})", {}, "\"files\" is not a list" },
        DecodeCase { R"({"kind":"open","files":[3]})", {}, "absolute path" },
        DecodeCase { R"({"kind":"language","language":"en"})", Kind::language },
        DecodeCase { R"({"kind":"language"})", {}, "\"language\" is missing" },
        DecodeCase { R"({"kind":"language","language":7})", {}, "\"language\" is not a text" },
        DecodeCase { R"({"kind":"askBeforeQuit"})", Kind::askBeforeQuit },
        DecodeCase { R"({"kind":"end"})", Kind::end },
        DecodeCase { R"({"kind":"shown","window":62914567})", Kind::shown },
        DecodeCase { R"({"kind":"shown","window":0.25})", {}, "\"window\" is not a whole number" },
        DecodeCase { R"({"kind":"hidden"})", Kind::hidden },
        // idle: how many requests the editor handled.
        DecodeCase { R"({"kind":"idle","handled":12})", Kind::idle },
        DecodeCase { R"({"kind":"idle","handled":-3})", {}, "\"handled\" is out of range" },
        DecodeCase { R"({"kind":"idle","handled":1e300})", {}, "\"handled\" is out of range" },
        DecodeCase { R"({"kind":"quitAnswer","approved":true})", Kind::quitAnswer },
        DecodeCase { R"({"kind":"quitAnswer","approved":1})", {}, "\"approved\" is not true or false" },
        DecodeCase { R"({"kind":"recents"})", Kind::recents },
        DecodeCase { R"({"kind":"recents","files":["/a.md","relative.md"]})", {}, "absolute path" },
        // openLink: web and mail links only.
        DecodeCase { R"({"kind":"openLink","url":"https://example.org/a?b=c"})", Kind::openLink },
        DecodeCase { R"({"kind":"openLink","url":"HTTP://example.org"})", Kind::openLink },
        DecodeCase { R"({"kind":"openLink","url":"mailto:me@example.org"})", Kind::openLink },
        DecodeCase {
            R"json({"kind":"openLink","url":"javascript:alert(1)"})json", {}, "no web or mail link" },
        DecodeCase { R"({"kind":"openLink","url":"file:///etc/passwd"})", {}, "no web or mail link" },
        DecodeCase { R"({"kind":"openLink","url":""})", {}, "no web or mail link" },
        DecodeCase { R"({"kind":"openLink"})", {}, "\"url\" is missing" },
        // The application menu's keys, typed in the editor's window.
        DecodeCase { R"({"kind":"showSettings"})", Kind::showSettings },
        DecodeCase { R"({"kind":"quit"})", Kind::quit },
        DecodeCase { R"({"kind":"mismatch","version":2})", Kind::mismatch },
        DecodeCase { R"({"kind":"mismatch"})", {}, "\"version\" is missing" },
        // Lines that are no message of any kind.
        DecodeCase { R"({"kind":"format"})", {}, "unknown kind \"format\"" },
        DecodeCase { R"({"kind":"Present"})", {}, "unknown kind" },
        DecodeCase { R"({"files":["/a.md"]})", {}, "unknown kind null" },
        DecodeCase { R"(["present"])", {}, "not a JSON object" },
        DecodeCase { R"({"kind":"present")", {}, "not a JSON object" }));

TEST(MarkdownEditorMessage, ALineOverTheLimitIsRefusedUnread)
{
    // The filler alone has maximumEncodedSize bytes, so the JSON around it puts the line over the
    // limit. The filler is no absolute path either, so a reader that checked the content first
    // would give a different refusal from the one expected below.
    const QByteArray line = R"({"kind":"open","files":[")"
        + QByteArray(MarkdownEditorMessage::maximumEncodedSize, 'a') + R"("]})";
    EXPECT_TRUE(MarkdownEditorMessage::decode(line).refusal.startsWith(u"longer than"));
}

TEST(MarkdownEditorMessage, TheSetupCarriesItsVersionThroughTheLine)
{
    // Kind, files and language go in by position, the version by name. Taking protocolVersion
    // keeps this test in step with the constant, where the table's rows hold a literal 1.
    MarkdownEditorMessage setup { Kind::setup, { QStringLiteral("/a.md") }, QStringLiteral("en") };
    setup.version = MarkdownEditorMessage::protocolVersion;
    EXPECT_EQ(MarkdownEditorMessage::decode(setup.encoded().chopped(1)).message, setup);
}

} // namespace

/*
 * Pins the JSON form of an ActionBinding: which members are written, in what order and with what
 * escapes, and how strictly they are read back. One helper builds a binding with just the required
 * fields, one turns a binding into bytes, and one parses text and passes the value to fromJson.
 * The tests vary the first helper's result and compare bytes or whole bindings. The list tests
 * then show that an unreadable element is counted and skipped without losing its neighbours.
 */
#include "core/actions/ActionBinding.h"
#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonStreamWriter.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Leaves directKey, globalTrigger, doubleTapModifier and shellMode unset. Callers get their own
// copy and add what they test.
ActionBinding requiredOnly()
{
    ActionBinding binding;
    binding.id = QStringLiteral("b1");
    binding.title = QStringLiteral("Terminal");
    binding.subtitle = QStringLiteral("Local action");
    binding.trigger = QStringLiteral("term shell");
    binding.kind = ActionBindingKind::app;
    binding.target = QStringLiteral("/usr/share/applications/x.desktop");
    return binding;
}

QByteArray pretty(const ActionBinding& binding)
{
    JsonStreamWriter out(JsonStreamWriter::Form::pretty);
    binding.writeJson(out);
    return out.bytes();
}

// Gives nothing both for text that is no JSON and for a value that fromJson refuses, so a test
// that expects no binding does not tell which of the two stages turned it down.
std::optional<ActionBinding> read(const char* json)
{
    const JsonReader::Result parsed = JsonReader::parse(QByteArray(json));
    return parsed.value ? ActionBinding::fromJson(*parsed.value) : std::nullopt;
}

} // namespace

TEST(ActionBinding, RequiredFieldsAloneWriteSixMembersInSortedOrder)
{
    // Compares bytes, so member order, spacing and the escaped slashes all count. Optional fields
    // that are unset leave no member behind, not even a null.
    EXPECT_EQ(pretty(requiredOnly()),
        QByteArray("{\n  \"id\" : \"b1\",\n  \"kind\" : \"app\",\n  \"subtitle\" : \"Local action\",\n"
                   "  \"target\" : \"\\/usr\\/share\\/applications\\/x.desktop\",\n"
                   "  \"title\" : \"Terminal\",\n  \"trigger\" : \"term shell\"\n}"));
}

TEST(ActionBinding, FalseGlobalTriggerIsWrittenAndDiffersFromAbsent)
{
    ActionBinding withFalse = requiredOnly();
    withFalse.globalTrigger = false;
    EXPECT_TRUE(pretty(withFalse).contains("\"globalTrigger\" : false"));
    // An unset trigger and a false one act the same but are stored differently. Equality has to
    // keep them apart, or a change from one to the other would look like no change.
    EXPECT_FALSE(withFalse.isGlobalTrigger());
    EXPECT_FALSE(requiredOnly().isGlobalTrigger());
    EXPECT_NE(withFalse, requiredOnly());

    // Same rule for text: an optional holding a null QString still holds a value, so it differs
    // from an unset one.
    ActionBinding emptyKey = requiredOnly();
    emptyKey.directKey = QString();
    EXPECT_NE(emptyKey, requiredOnly());
}

TEST(ActionBinding, EveryFieldRoundTrips)
{
    ActionBinding binding = requiredOnly();
    binding.kind = ActionBindingKind::shellScript;
    // The spaces and the capital are there on purpose: trimming or lower-casing on either side
    // would break the comparison at the end.
    binding.directKey = QStringLiteral(" A ");
    binding.globalTrigger = true;
    binding.doubleTapModifier = QStringLiteral("option-left");
    binding.shellMode = QStringLiteral("terminal");
    const QByteArray bytes = pretty(binding);
    EXPECT_EQ(read(bytes.constData()), binding);
}

TEST(ActionBinding, ReadingIsStrictAboutTypesAndKindsButIgnoresExtras)
{
    struct Case {
        const char* json;
        bool readable;
    };
    // Each refused row departs from a readable one in a single point: a missing subtitle, a kind
    // in the wrong case, a value of the wrong type. An optional member may be null, but a 5 in
    // directKey refuses the whole binding. The last row holds a complete surrogate pair, which is
    // valid text, unlike the lone halves before it.
    const Case cases[] = {
        { R"({"id":"a","title":"t","subtitle":"s","trigger":"","kind":"url","target":"https:\/\/x"})", true },
        { R"({"id":"a","title":"t","subtitle":"s","trigger":"","kind":"url","target":"x","directKey":null})",
            true },
        { R"({"id":"a","title":"t","subtitle":"s","trigger":"","kind":"url","target":"x","extra":[1]})",
            true },
        { R"({"id":"a","title":"t","trigger":"","kind":"url","target":"x"})", false },
        { R"({"id":"a","title":"t","subtitle":"s","trigger":"","kind":"App","target":"x"})", false },
        { R"({"id":"a","title":"t","subtitle":"s","trigger":"","kind":"web","target":"x"})", false },
        { R"({"id":"a","title":"t","subtitle":"s","trigger":"","kind":"url","target":"x","globalTrigger":"true"})",
            false },
        { R"({"id":1,"title":"t","subtitle":"s","trigger":"","kind":"url","target":"x"})", false },
        { R"({"id":"a","title":"t","subtitle":"s","trigger":"","kind":"url","target":"x","directKey":5})",
            false },
        // A lone surrogate could only be written back as "?".
        { R"({"id":"a","title":"T\ud800x","subtitle":"s","trigger":"","kind":"url","target":"x"})", false },
        { R"({"id":"a","title":"t","subtitle":"s","trigger":"","kind":"url","target":"x","shellMode":"\udc00"})",
            false },
        { R"({"id":"a","title":"T\ud83d\ude00","subtitle":"s","trigger":"","kind":"url","target":"x"})",
            true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.json).has_value(), c.readable) << c.json;
    EXPECT_FALSE(ActionBinding::fromJson(QJsonValue(QStringLiteral("x"))));
}

TEST(ActionBinding, ExtraMembersAreDroppedOnRewriteAndNothingIsNormalised)
{
    const auto binding = read(R"({"id":"a","title":"t","subtitle":"s","trigger":"","kind":"url",)"
                              R"("target":"x","directKey":" B ","extra":1})");
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->directKey, QStringLiteral(" B "));
    EXPECT_FALSE(pretty(*binding).contains("extra"));
}

TEST(ActionBindingList, KeepsReadableElementsInOrderAndCountsTheRest)
{
    const auto parsed = JsonReader::parse(
        R"([{"id":"a","title":"t","subtitle":"s","trigger":"","kind":"url","target":"x"}, 7, {},)"
        R"( {"id":"b","title":"t","subtitle":"s","trigger":"","kind":"folder","target":"~"}])");
    ASSERT_TRUE(parsed.value);
    const ActionBindingList::Decoded decoded = ActionBindingList::fromJson(parsed.value->toArray());
    // Four elements go in. The 7 is no object and {} lacks the required members, so two are kept
    // and two counted. The size is asserted first because the next lines index into the list.
    ASSERT_EQ(decoded.bindings.size(), 2);
    EXPECT_EQ(decoded.bindings[0].id, QStringLiteral("a"));
    EXPECT_EQ(decoded.bindings[1].kind, ActionBindingKind::folder);
    EXPECT_EQ(decoded.unreadable, 2);
}

TEST(ActionBindingList, ListFormNestsEachObjectAndReadsBack)
{
    ActionBinding full = requiredOnly();
    full.directKey = QStringLiteral("a");
    full.globalTrigger = false;
    full.doubleTapModifier = QStringLiteral("command");
    full.shellMode = QStringLiteral("terminal");
    const QList<ActionBinding> bindings { requiredOnly(), full };
    // Predicts an object's form inside the list by indenting its later lines two more spaces. This
    // is sound because JSON writes a newline within a string as an escape, so the raw newlines are
    // layout alone.
    const auto nested = [](const ActionBinding& b) { return pretty(b).replace("\n", "\n  "); };
    const QByteArray written = ActionBindingList::prettyJson(bindings);
    EXPECT_EQ(written, "[\n  " + nested(requiredOnly()) + ",\n  " + nested(full) + "\n]");
    const JsonReader::Result reread = JsonReader::parse(written);
    ASSERT_TRUE(reread.value);
    EXPECT_EQ(ActionBindingList::fromJson(reread.value->toArray()).bindings, bindings);
    EXPECT_EQ(ActionBindingList::prettyJson({}), QByteArray("[]"));
}

/*
 * Checks the exchange form of a binding list, a JSON object with format, version and bindings.
 * Tests build bytes with documentOf or envelope, decode them, and look into the variant that comes
 * back, which holds either a BindingDocumentError or the result. The result of decode is the
 * canonical bindings; that of decodePlan adds review items and a trigger resolver that depends on
 * a FeatureModuleState. The refusal table fixes which problem is reported when a document has
 * several, and the later tests fix what canonical means and that a second pass changes nothing.
 */
#include "core/bindings/BindingDocumentCodec.h"
#include "core/actions/AppGroupTarget.h"
#include "core/bindings/BindingDocument.h"
#include "core/bindings/SeedBindings.h"
#include "core/foundation/JsonStreamWriter.h"
#include "core/triggers/BindingTriggerResolverError.h"
#include "core/triggers/DirectTriggerResolverError.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Starts the message for a document whose structure is fine but whose bindings break a rule; the
// text appended to it gives the first problem found.
const QString invalidPrefix = QStringLiteral("The configuration contains invalid bindings: ");
// Broken JSON, bad UTF-8 and missing or mistyped fields share this one text, so in the table only
// the case name tells them apart.
const QString malformed = QStringLiteral("This file is not a valid Ombril configuration.");

// The defaults form a binding that decodes without complaint, so a case need only spell out the
// field it is about. Direct key, double-tap modifier, global flag and shell mode stay unset.
ActionBinding binding(const QString& id, ActionBindingKind kind = ActionBindingKind::app,
    const QString& target = QStringLiteral("/usr/share/applications/a.desktop"))
{
    ActionBinding result;
    result.id = id;
    result.title = QStringLiteral("T");
    result.subtitle = QStringLiteral("S");
    result.trigger = QStringLiteral("w");
    result.kind = kind;
    result.target = target;
    return result;
}

// Takes its binding by value and returns the changed copy, so calls can be nested inside a
// document literal. The mode is stored exactly as given, blanks and capitals included.
ActionBinding withShellMode(ActionBinding binding, const QString& mode)
{
    binding.shellMode = mode;
    return binding;
}

// Sets both fields on every call: leaving out the last argument resets globalTrigger to unset,
// which is not the same as false.
ActionBinding withDirectKey(ActionBinding binding, const QString& key, std::optional<bool> global = {})
{
    binding.directKey = key;
    binding.globalTrigger = global;
    return binding;
}

// Writes through BindingDocument and not through the codec's encode. Blanks, duplicates and
// relative paths reach the bytes as given, which lets the tests feed in bindings that decoding
// must refuse or tidy.
QByteArray documentOf(const QList<ActionBinding>& bindings)
{
    JsonStreamWriter out(JsonStreamWriter::Form::compact);
    BindingDocument(bindings).writeJson(out);
    return out.bytes();
}

// Pastes its arguments in as raw JSON, so a text value must bring its own quotes. Passing 1 for
// the version yields a number, while passing "1" with the quotes yields a string, which is refused
// as malformed.
QByteArray envelope(const char* format, const char* version, const char* bindings = "[]")
{
    return QByteArray(R"({"format":)") + format + R"(,"version":)" + version + R"(,"bindings":)" + bindings
        + "}";
}

// Reduces a plan result to one string for comparison with an expected message. No refusal in the
// table reads "accepted", so a document let through by mistake shows up as a plain mismatch.
QString outcome(const BindingDocumentCodec::PlanResult& result)
{
    if (const auto* error = std::get_if<BindingDocumentError>(&result))
        return error->description();
    return QStringLiteral("accepted");
}

// Builds the expected path from the home folder of whoever runs the tests, because a leading ~ is
// expanded while decoding.
QString home(const QString& relative)
{
    return QDir::homePath() + u'/' + relative;
}

// For id a and the reason "the group is empty", the text after the prefix is: binding 'a' has an
// invalid target: the group is empty.
QString invalidTarget(const char* id, const char* reason)
{
    return invalidPrefix + "binding '" + id + "' has an invalid target: " + reason;
}

// One row of the refusal table; the name is printed when the row fails, since many rows expect the
// same message.
struct RefusalCase {
    const char* name;
    QByteArray bytes;
    QString message;
};

std::vector<RefusalCase> refusalCases()
{
    using Kind = ActionBindingKind;
    // A file URL in any letter case, a bare word, an absolute path and a URL holding a space all
    // end in this one reason.
    const QString notALink = invalidTarget("a", "URLs must include a non-file scheme");
    // Only a lone ~ or one followed by a slash stands for the home folder; ~root/x counts as
    // relative and gets this reason.
    const char* relative = "file paths must be absolute or start with ~";
    // Everything except the title is present and well formed. Used with format x and version 2 as
    // well, it shows that a malformed binding is reported before a foreign format or a newer
    // version.
    const char* lackingTitle = R"([{"id":"a","subtitle":"","trigger":"","kind":"app","target":"/a"}])";
    // Several rows pin the order of checks. Structure comes first, then the format name, then the
    // version. The version 9223372036854775808 is 2^63, one past the largest signed 64-bit
    // integer, so it is malformed and not newer. Among bindings, the relative target of c is
    // reported before the blank id two places later. It also comes before the clash of "a " with
    // "a", which appears only after trimming. In the group row the escaped \/a decodes to /a and
    // passes, leaving b as the relative member.
    return {
        { "not JSON", "not json", malformed },
        { "not UTF-8", "{\"format\":\"com.quorvel.bindings\",\"version\":1,\"bindings\":[],\"x\":\"\xff\"}",
            malformed },
        { "lone surrogate",
            envelope(R"("com.quorvel.bindings")", "1",
                R"([{"id":"\ud800","title":"",)"
                R"("subtitle":"","trigger":"","kind":"app","target":"/a"}])"),
            malformed },
        { "an array", "[]", malformed },
        { "missing version", R"({"format":"com.quorvel.bindings","bindings":[]})", malformed },
        { "version as text", envelope(R"("com.quorvel.bindings")", R"("1")"), malformed },
        { "fractional version", envelope(R"("com.quorvel.bindings")", "1.5"), malformed },
        { "version beyond 64 bits", envelope(R"("com.quorvel.bindings")", "9223372036854775808"), malformed },
        { "format as number", envelope("1", "1"), malformed },
        { "binding without title", envelope(R"("com.quorvel.bindings")", "1", lackingTitle), malformed },
        { "unknown kind",
            envelope(R"("com.quorvel.bindings")", "1",
                R"([{"id":"a","title":"","subtitle":"",)"
                R"("trigger":"","kind":"App","target":"/a"}])"),
            malformed },
        { "malformed before newer", envelope(R"("x")", "2", lackingTitle), malformed },
        { "other format", envelope(R"("x")", "1"),
            "This file is not an Ombril configuration (found format: x)." },
        { "format is case-sensitive, before version", envelope(R"("COM.QUORVEL.BINDINGS")", "2"),
            "This file is not an Ombril configuration (found format: COM.QUORVEL.BINDINGS)." },
        { "newer version", envelope(R"("com.quorvel.bindings")", "2"),
            "This configuration was made by a newer version (format 2) than this app understands." },
        { "duplicate id", documentOf({ binding("a"), binding("b"), binding("a") }),
            invalidPrefix + "duplicate id 'a'" },
        { "ids equal once trimmed", documentOf({ binding(" a "), binding("a") }),
            invalidPrefix + "duplicate id 'a'" },
        { "blank id", documentOf({ binding(" \t ") }), invalidPrefix + "a binding id is empty" },
        { "relative app", documentOf({ binding("a", Kind::app, "Applications/x.desktop") }),
            invalidTarget("a", relative) },
        { "tilde with user name", documentOf({ binding("a", Kind::folder, "~root/x") }),
            invalidTarget("a", relative) },
        { "blank folder", documentOf({ binding("a", Kind::folder, " \n") }),
            invalidTarget("a", "the file path is empty") },
        { "file URL", documentOf({ binding("a", Kind::url, "FiLe:///etc/passwd") }), notALink },
        { "word without scheme", documentOf({ binding("a", Kind::url, "example.com") }), notALink },
        { "absolute path as URL", documentOf({ binding("a", Kind::url, "/usr/bin") }), notALink },
        { "URL the parser refuses", documentOf({ binding("a", Kind::url, "https://x.org/a b") }), notALink },
        { "unknown built-in", documentOf({ binding("a", Kind::builtInAction, " openNothing ") }),
            invalidPrefix + "binding 'a' names unsupported built-in action 'openNothing'" },
        { "empty group", documentOf({ binding("a", Kind::appGroup, "[]") }),
            invalidTarget("a", "the group is empty") },
        { "group of blanks", documentOf({ binding("a", Kind::appGroup, R"(["  "])") }),
            invalidTarget("a", "the group is empty") },
        { "group with a relative member", documentOf({ binding("a", Kind::appGroup, R"(["\/a","b"])") }),
            invalidTarget("a", relative) },
        { "other shell", documentOf({ withShellMode(binding("a", Kind::shellScript, "/s.sh"), " Zsh ") }),
            invalidPrefix + "binding 'a' has unsupported shell mode ' Zsh '" },
        { "shell mode on an app", documentOf({ withShellMode(binding(" a "), "terminal") }),
            invalidPrefix + "binding 'a' stores shell execution mode on a non-shell action" },
        { "trigger error", documentOf({ withDirectKey(binding("a"), "ab") }),
            invalidPrefix + BindingTriggerResolverError::invalidDirectKey("a", "ab").description() },
        { "direct key held twice",
            documentOf({ withDirectKey(binding("a"), "k"), withDirectKey(binding("b"), "K") }),
            invalidPrefix + DirectTriggerResolverError::duplicateDirectKey("k", { "a", "b" }).description() },
        { "document order decides",
            documentOf(
                { binding("a"), binding("b"), binding("c", Kind::app, "x"), binding("d"), binding(" ") }),
            invalidTarget("c", relative) },
        { "target before trimmed duplicate",
            documentOf({ binding("a "), binding("a"), binding("c", Kind::app, "x") }),
            invalidTarget("c", relative) },
    };
}

} // namespace

// Compares whole messages, so the wording, the quoting and the choice among several problems are
// all part of what is checked.
TEST(BindingDocumentCodecTest, RefusesWithTheFirstProblemFound)
{
    for (const RefusalCase& refusal : refusalCases()) {
        // EXPECT and not ASSERT, so one failing row does not hide the rows after it.
        EXPECT_EQ(outcome(BindingDocumentCodec::decodePlan(refusal.bytes, FeatureModuleState::allEnabled())),
            refusal.message)
            << refusal.name;
    }
}

// Only versions above 1 are refused as newer, so 0 and -1 pass. The text 1.0 passes too because
// its value is a whole number, whereas 1.5 is malformed in the refusal table.
TEST(BindingDocumentCodecTest, AcceptsOldVersionsAndAnEmptyList)
{
    for (const char* version : { "1", "0", "-1", "1.0" }) {
        const auto result = BindingDocumentCodec::decodePlan(
            envelope(R"("com.quorvel.bindings")", version), FeatureModuleState::allEnabled());
        // Has to stop the test on failure: std::get on the wrong alternative throws.
        ASSERT_TRUE(std::holds_alternative<BindingImportPlan>(result)) << version;
        EXPECT_TRUE(std::get<BindingImportPlan>(result).bindings.isEmpty());
        EXPECT_TRUE(std::get<BindingImportPlan>(result).reviewItems.isEmpty());
    }
}

// Feeds one untidy binding at a time through decode and compares id, target and shell mode with
// their canonical form.
TEST(BindingDocumentCodecTest, CanonicalisesIdsTargetsAndShellModes)
{
    using Kind = ActionBindingKind;
    // Holds the input with the target and shell mode expected from it. The id needs no field
    // because each input's id trims to a.
    struct Case {
        ActionBinding input;
        QString target;
        std::optional<QString> shellMode;
    };
    // The capital in the host and the escaped tilde are both things URL normalisation could
    // rewrite; the rows using this link require the text to survive unchanged.
    const QString link = QStringLiteral("https://Example.com/%7Ea");
    // Paths are trimmed, ~ is expanded and dot segments are resolved: " ~/x/../b.desktop " becomes
    // b.desktop in the home folder, and /../x becomes /x because nothing lies above the root. A
    // plain path given as a group turns into a group of one. A blank shell mode becomes unset,
    // even on an app, where a mode with text would be refused.
    const std::vector<Case> cases {
        { binding(" a\t", Kind::app, " ~/x/../b.desktop "), home("b.desktop"), {} },
        { binding("a", Kind::folder, "/a/./b//c/"), "/a/b/c", {} },
        { binding("a", Kind::folder, "/../x"), "/x", {} },
        { binding("a", Kind::folder, "~"), QDir::homePath(), {} },
        { binding("a", Kind::url, " tel:+123 "), "tel:+123", {} },
        { binding("a", Kind::url, link), link, {} },
        { binding("a", Kind::builtInAction, " openCalendar\n"), "openCalendar", {} },
        { binding("a", Kind::appGroup, " /x/a.desktop "), AppGroupTarget::encode({ "/x/a.desktop" }), {} },
        { binding("a", Kind::appGroup, AppGroupTarget::encode({ "~/a.desktop", link })),
            AppGroupTarget::encode({ home("a.desktop"), link }), {} },
        { withShellMode(binding("a", Kind::shellScript, "/s.sh"), " TermINAL "), "/s.sh", "terminal" },
        { withShellMode(binding("a", Kind::shellScript, "/s.sh"), ""), "/s.sh", {} },
        { withShellMode(binding("a", Kind::app, "/x"), "  "), "/x", {} },
    };
    for (const Case& c : cases) {
        const auto result = BindingDocumentCodec::decode(documentOf({ c.input }));
        // The streamed std::get runs only when the assertion fails, which is when the variant does
        // hold the error.
        ASSERT_TRUE(std::holds_alternative<QList<ActionBinding>>(result))
            << c.input.target.toStdString() << ": "
            << std::get<BindingDocumentError>(result).description().toStdString();
        // value(0) gives a default binding if the list is empty, so that case ends in a failed
        // comparison and not in an out-of-range access.
        const ActionBinding canonical = std::get<QList<ActionBinding>>(result).value(0);
        EXPECT_EQ(canonical.id, "a");
        EXPECT_EQ(canonical.target, c.target) << c.input.target.toStdString();
        EXPECT_EQ(canonical.shellMode, c.shellMode) << c.input.target.toStdString();
    }
}

// Review items are built from the canonical bindings and not from the raw input: the expected
// values show the expanded home path, the key " G " as g and the mode "Terminal" as terminal.
TEST(BindingDocumentCodecTest, ReviewItemsDescribeEachCanonicalBinding)
{
    using Kind = ActionBindingKind;
    const QString group = AppGroupTarget::encode({ "~/a.desktop", "https://x.org" });
    // The double-tap modifier is set by hand because none of the helpers covers it.
    ActionBinding tapped = binding("tap", Kind::folder, "/f");
    tapped.doubleTapModifier = QStringLiteral("command");
    const auto result = BindingDocumentCodec::decodePlan(
        documentOf({ withDirectKey(binding("group", Kind::appGroup, group), " G ", true),
            binding("script", Kind::shellScript, "/s.sh"),
            withShellMode(binding("terminal", Kind::shellScript, "/t.sh"), "Terminal"), tapped }),
        FeatureModuleState::allEnabled());
    ASSERT_TRUE(std::holds_alternative<BindingImportPlan>(result)) << outcome(result).toStdString();
    const BindingImportPlan& plan = std::get<BindingImportPlan>(result);

    using Mode = BindingImportShellExecutionMode;
    // List equality also checks the order, which must be that of the document. A group lists its
    // members as separate targets, and a script without a mode is shown as running in the
    // background, while kinds that are not scripts carry no mode at all.
    const QList<BindingImportReviewItem> expected {
        { "group", "T", Kind::appGroup, { home("a.desktop"), "https://x.org" }, {}, "w", "g", true, {} },
        { "script", "T", Kind::shellScript, { "/s.sh" }, Mode::background, "w", {}, false, {} },
        { "terminal", "T", Kind::shellScript, { "/t.sh" }, Mode::terminal, "w", {}, false, {} },
        { "tap", "T", Kind::folder, { "/f" }, {}, "w", {}, false, tapped.doubleTapModifier },
    };
    EXPECT_EQ(plan.reviewItems, expected);
    EXPECT_EQ(plan.bindings.size(), 4);
}

// Switching a module off keeps its binding in the plan but leaves it out of the trigger index, so
// the import loses nothing while the key c finds no binding.
TEST(BindingDocumentCodecTest, TriggerIndexFollowsTheModuleState)
{
    const QByteArray bytes = documentOf(
        { withDirectKey(binding("calendar", ActionBindingKind::builtInAction, "openCalendar"), "c") });
    // Same bytes as below, with only the calendar module turned off.
    const auto hidden = BindingDocumentCodec::decodePlan(
        bytes, FeatureModuleState().setting(FeatureModuleID::calendar, false));
    const auto shown = BindingDocumentCodec::decodePlan(bytes, FeatureModuleState::allEnabled());
    ASSERT_TRUE(std::holds_alternative<BindingImportPlan>(hidden));
    ASSERT_TRUE(std::holds_alternative<BindingImportPlan>(shown));
    EXPECT_EQ(std::get<BindingImportPlan>(hidden).bindings.size(), 1);
    EXPECT_FALSE(std::get<BindingImportPlan>(hidden).triggerResolver.bindingForDirectKey("c"));
    EXPECT_TRUE(std::get<BindingImportPlan>(shown).triggerResolver.bindingForDirectKey("c"));
}

// Holds only for input that is already canonical, hence the absolute paths, the lower-case mode
// and the group target made by AppGroupTarget::encode. The URL carries a query and a fragment to
// show that neither is lost.
TEST(BindingDocumentCodecTest, CanonicalBindingsSurviveARoundTrip)
{
    QList<ActionBinding> bindings = SeedBindings::seedBindings();
    bindings << binding(
        "group", ActionBindingKind::appGroup, AppGroupTarget::encode({ "/a", "mailto:x@y.org" }))
             << withShellMode(binding("script", ActionBindingKind::shellScript, "/s.sh"), "terminal")
             << binding("link", ActionBindingKind::url, "https://x.org/a?q=b/c#d");
    const auto result = BindingDocumentCodec::decode(BindingDocumentCodec::encode(bindings));
    ASSERT_TRUE(std::holds_alternative<QList<ActionBinding>>(result))
        << std::get<BindingDocumentError>(result).description().toStdString();
    EXPECT_TRUE(std::get<QList<ActionBinding>>(result) == bindings);
}

// For example, /x/y followed by a line break and a slash loses its final slash when standardised
// and then ends in the line break. If the first import stopped there, the next would trim it and
// give a different target.
TEST(BindingDocumentCodecTest, ImportingWhatAnImportGaveChangesNothing)
{
    using Kind = ActionBindingKind;
    // Standardising can leave white space at the end that a second import would trim.
    const QList<ActionBinding> inputs {
        binding("group", Kind::appGroup, AppGroupTarget::encode({ QStringLiteral("~/a/../\x01\t/.") })),
        binding("folder", Kind::folder, QStringLiteral("/a/ \t/./")),
        binding("app", Kind::app, QStringLiteral("/x/y\n/")),
    };
    for (const ActionBinding& input : inputs) {
        const auto first = BindingDocumentCodec::decode(documentOf({ input }));
        ASSERT_TRUE(std::holds_alternative<QList<ActionBinding>>(first)) << input.id.toStdString();
        const QList<ActionBinding> imported = std::get<QList<ActionBinding>>(first);
        // Goes through encode this time, as a real export would, so the second import reads what
        // the first one produced.
        const auto second = BindingDocumentCodec::decode(BindingDocumentCodec::encode(imported));
        ASSERT_TRUE(std::holds_alternative<QList<ActionBinding>>(second)) << input.id.toStdString();
        EXPECT_EQ(std::get<QList<ActionBinding>>(second), imported) << input.id.toStdString();
    }
}

// The id keeps its blanks, because tidying happens on decoding only. Keys are sorted at both
// levels, slashes are escaped, and no line break follows the last brace. A globalTrigger of false
// is written, while the unset optional fields are left out altogether.
TEST(BindingDocumentCodecTest, EncodeWritesTheBindingsAsPassedInThePrettySortedForm)
{
    ActionBinding link = binding(" a ", ActionBindingKind::url, "https://x.org");
    link.globalTrigger = false;
    EXPECT_EQ(BindingDocumentCodec::encode({ link }),
        "{\n"
        "  \"bindings\" : [\n"
        "    {\n"
        "      \"globalTrigger\" : false,\n"
        "      \"id\" : \" a \",\n"
        "      \"kind\" : \"url\",\n"
        "      \"subtitle\" : \"S\",\n"
        "      \"target\" : \"https:\\/\\/x.org\",\n"
        "      \"title\" : \"T\",\n"
        "      \"trigger\" : \"w\"\n"
        "    }\n"
        "  ],\n"
        "  \"format\" : \"com.quorvel.bindings\",\n"
        "  \"version\" : 1\n"
        "}");
}

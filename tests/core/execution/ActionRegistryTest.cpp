/*
 * Runs app, folder, address, script and app group bindings through an ActionRegistry built on fake
 * services. A run yields either a result or a registry error, and the tests compare that with what
 * the fakes recorded, such as opened addresses or hidden and quit apps. FakeWorld holds the fakes
 * and settings, which are set before registry() is called. The record of open groups is shared: a
 * later registry() call still sees what an earlier run changed. Fakes reused from row to row have
 * to be cleared in between.
 */
#include "core/execution/ActionRegistry.h"
#include "FakeServices.h"
#include "LanguageScope.h"
#include "RegistryOutcome.h"
#include "core/execution/ActionRegistryError.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::fakes;
using Case = ActionRegistryError::Case;

namespace {

using Outcome = RegistryOutcome;

Outcome run(const ActionRegistry& registry, const ActionBinding& binding)
{
    return runRegistry(registry, binding);
}

// The detail T is what the opening, hiding and script runs here report. The receipt is left empty
// on purpose: whole results are compared, so a run that returned a receipt would fail.
ActionResult titled(const char* title, const char* detail = "T")
{
    return ActionResult { QString::fromUtf8(title), QString::fromUtf8(detail), std::nullopt };
}

// English is held for the whole test because titles are compared as English text. The framework
// makes a new fixture for each test, so no fake carries state from one test to another.
class ActionRegistryTest : public ::testing::Test {
protected:
    LanguageScope english;
    FakeWorld world;
};

TEST_F(ActionRegistryTest, OpeningKindsReportOpenedOrTheirError)
{
    const QString home = QDir::homePath();
    // Two kinds of failure differ in how far they get. An address with a space or without a scheme
    // is invalid and never reaches the opener, so opened is empty. A refused one, such as /tmp,
    // was passed to the opener first and then gives openFailed. A target of only whitespace counts
    // as missing, for built-in actions too.
    const struct {
        ActionBindingKind kind;
        QString target;
        QSet<QString> refused;
        std::optional<QUrl> opened;
        Outcome expected;
    } rows[] = {
        { ActionBindingKind::app, "/usr/share/applications/a.desktop", {},
            QUrl("file:///usr/share/applications/a.desktop"), { titled("Opened"), {} } },
        { ActionBindingKind::folder, "~/Documents", {}, QUrl::fromLocalFile(home + "/Documents"),
            { titled("Opened"), {} } },
        { ActionBindingKind::folder, "/tmp", { "file:///tmp" }, QUrl("file:///tmp"),
            { {}, ActionRegistryError::openFailed("/tmp") } },
        { ActionBindingKind::url, "https://example.com/a b", {}, std::nullopt,
            { {}, ActionRegistryError::invalidURL("https://example.com/a b") } },
        { ActionBindingKind::url, "example", {}, std::nullopt,
            { {}, ActionRegistryError::invalidURL("example") } },
        { ActionBindingKind::url, "file:///etc/hosts", {}, QUrl("file:///etc/hosts"),
            { titled("Opened"), {} } },
        { ActionBindingKind::url, "mailto:a@b.c", { "mailto:a@b.c" }, QUrl("mailto:a@b.c"),
            { {}, ActionRegistryError::openFailed("mailto:a@b.c") } },
        { ActionBindingKind::url, " \n\t", {}, std::nullopt,
            { {}, ActionRegistryError(Case::missingTarget) } },
        { ActionBindingKind::builtInAction, "  ", {}, std::nullopt,
            { {}, ActionRegistryError(Case::missingTarget) } },
    };
    for (const auto& row : rows) {
        world.opener->opened.clear();
        world.opener->refused = row.refused;
        const Outcome outcome = run(world.registry(), binding(row.kind, row.target));
        EXPECT_EQ(outcome.result, row.expected.result) << row.target.toStdString();
        EXPECT_EQ(outcome.error, row.expected.error) << row.target.toStdString();
        // value(0) returns an empty QUrl for an empty list, so a row without an expected address
        // also checks that the opener was left alone.
        EXPECT_EQ(world.opener->opened.value(0), row.opened.value_or(QUrl())) << row.target.toStdString();
    }
}

TEST_F(ActionRegistryTest, AFrontmostAppIsHiddenOnlyWhenTheSettingAllowsAndHidingWorks)
{
    const QString path = QStringLiteral("/opt/app.desktop");
    world.apps->frontmost = { path };
    // The app is frontmost in all three rows. It is hidden only when the setting is on and the
    // controller manages to hide it; if either fails, the app is opened as usual.
    const struct {
        bool hides;
        bool hideable;
        const char* title;
    } rows[] = { { true, true, "Hidden" }, { false, true, "Opened" }, { true, false, "Opened" } };
    for (const auto& row : rows) {
        world.appRetriggerHides = row.hides;
        world.apps->hideable = row.hideable ? QSet<QString> { path } : QSet<QString> {};
        world.opener->opened.clear();
        EXPECT_EQ(run(world.registry(), binding(ActionBindingKind::app, path)).result, titled(row.title));
        // Hiding must not open the app as well. The string_view makes this compare characters,
        // where two plain char pointers would compare addresses.
        EXPECT_EQ(world.opener->opened.size(), row.title == std::string_view("Opened") ? 1 : 0);
    }
    // A folder is never hidden, even when an application has its path.
    world.apps->hideable = { path };
    world.appRetriggerHides = true;
    EXPECT_EQ(run(world.registry(), binding(ActionBindingKind::folder, path)).result, titled("Opened"));
}

TEST_F(ActionRegistryTest, ScriptsRunInATerminalOnlyForTheExactMode)
{
    // The mode is matched with its exact case: Terminal with a capital T starts the script without
    // a terminal, just as an unset mode does.
    const struct {
        std::optional<QString> mode;
        bool inTerminal;
        const char* title;
    } rows[] = {
        { QStringLiteral("terminal"), true, "Opened in a terminal" },
        { QStringLiteral("Terminal"), false, "Script started" },
        { std::nullopt, false, "Script started" },
    };
    for (const auto& row : rows) {
        ActionBinding script = binding(ActionBindingKind::shellScript, "~/bin/x.sh");
        script.shellMode = row.mode;
        world.shell->runs.clear();
        EXPECT_EQ(run(world.registry(), script).result, titled(row.title));
        ASSERT_EQ(world.shell->runs.size(), 1);
        // The runner receives a full file URL, so the leading ~ has to be expanded before the
        // call.
        EXPECT_EQ(world.shell->runs[0].first, QUrl::fromLocalFile(QDir::homePath() + "/bin/x.sh"));
        EXPECT_EQ(world.shell->runs[0].second, row.inTerminal);
    }
    // Given only an opener and a clipboard, the registry answers for the script service with its
    // unavailable error.
    ActionRegistry unavailable(world.opener, world.clipboard);
    EXPECT_EQ(run(unavailable, binding(ActionBindingKind::shellScript, "/x.sh")).error,
        ActionRegistryError(Case::shellScriptUnavailable));
}

TEST_F(ActionRegistryTest, GroupsOpenEveryMemberAndNameThemWhenAllFail)
{
    // The target is a JSON array of members. The third one is blank and is skipped without an
    // error, which leaves two addresses, opened in the order listed.
    const QString group = QStringLiteral("[\"/opt/a.desktop\",\"https://example.com/docs\",\"  \"]");
    EXPECT_EQ(run(world.registry(), binding(ActionBindingKind::appGroup, group)).result, titled("Opened"));
    EXPECT_EQ(world.opener->opened,
        (QList<QUrl> { QUrl("file:///opt/a.desktop"), QUrl("https://example.com/docs") }));
    EXPECT_TRUE(world.registry().appGroupSession->isOpen("b1"));

    FakeWorld partial;
    // One member that opens is enough: the refused one is not reported and the group still counts
    // as open.
    partial.opener->refused = { "https://example.com/docs" };
    EXPECT_EQ(run(partial.registry(), binding(ActionBindingKind::appGroup, group)).result, titled("Opened"));
    EXPECT_TRUE(partial.registry().appGroupSession->isOpen("b1"));

    FakeWorld failing;
    failing.opener->refused = { "file:///opt/a.desktop", "https://example.com/docs" };
    EXPECT_EQ(run(failing.registry(), binding(ActionBindingKind::appGroup, group)).error,
        ActionRegistryError::openFailed("a.desktop, docs"));
    EXPECT_FALSE(failing.registry().appGroupSession->isOpen("b1"));

    // A list holding nothing but blank members is treated like an empty target.
    EXPECT_EQ(run(world.registry(), binding(ActionBindingKind::appGroup, "[\" \"]")).error,
        ActionRegistryError(Case::missingTarget));
}

TEST_F(ActionRegistryTest, GroupRetriggerFollowsTheBehaviourAndTheSession)
{
    const QString a = QStringLiteral("/opt/a.desktop");
    const QString b = QStringLiteral("/opt/b.desktop");
    const QString group = QStringLiteral("[\"/opt/a.desktop\",\"/opt/b.desktop\"]");
    const struct {
        const char* name;
        AppGroupRetriggerBehavior behavior;
        // Closing needs both a group opened in this session and a member still running. The last
        // two rows lack one of these each, so the group is opened instead. toggleHide goes by the
        // frontmost apps: the first row hides although the session does not know the group.
        bool openInSession;
        QSet<QString> running;
        QSet<QString> frontmost;
        // The answer given to the confirmation question. It matters only for closeConfirm, where a
        // refusal quits nothing and leaves the group marked as open.
        bool confirms;
        const char* title;
        // The calls made to the app controller, in order. The number in a confirm entry is the
        // count of running members: 1 when only b runs, 2 when both do.
        QStringList log;
        // A close clears the mark even when the app asked to quit did not, as the row with 0 apps
        // shows.
        bool openAfter;
        // Counts apps that did quit, not those that were asked. Only a is quittable, so asking a
        // and b gives 1, and asking b alone gives 0.
        std::optional<QString> receipt;
    } rows[] = {
        { "hide when a member is frontmost", AppGroupRetriggerBehavior::toggleHide, false, { a, b }, { b },
            true, "Hidden", { "hide " + a, "hide " + b }, false, {} },
        { "bring forward when none is frontmost", AppGroupRetriggerBehavior::toggleHide, true, { a }, {},
            true, "Opened", {}, true, {} },
        { "close without asking", AppGroupRetriggerBehavior::close, true, { a, b }, {}, true, "Closed",
            { "quit " + a, "quit " + b }, false, "App group closed · quit 1 apps" },
        { "ask, then close", AppGroupRetriggerBehavior::closeConfirm, true, { b }, {}, true, "Closed",
            { "confirm T 1", "quit " + b }, false, "App group closed · quit 0 apps" },
        { "declined: kept open", AppGroupRetriggerBehavior::closeConfirm, true, { a, b }, {}, false,
            "Kept open", { "confirm T 2" }, true, {} },
        { "apps quit meanwhile: open again", AppGroupRetriggerBehavior::close, true, {}, {}, true, "Opened",
            {}, true, {} },
        { "after a restart: open", AppGroupRetriggerBehavior::closeConfirm, false, { a, b }, {}, true,
            "Opened", {}, true, {} },
    };
    for (const auto& row : rows) {
        FakeWorld fresh;
        fresh.groupBehavior = row.behavior;
        fresh.apps->running = row.running;
        fresh.apps->frontmost = row.frontmost;
        fresh.apps->hideable = { a, b };
        fresh.apps->quittable = { a };
        fresh.apps->confirms = row.confirms;
        const ActionRegistry registry = fresh.registry();
        if (row.openInSession)
            registry.appGroupSession->markOpened("b1");
        const Outcome outcome = run(registry, binding(ActionBindingKind::appGroup, group));
        // The lines below read the result, so a missing one has to end the test here.
        ASSERT_TRUE(outcome.result) << row.name;
        EXPECT_EQ(outcome.result->title, QString::fromUtf8(row.title)) << row.name;
        EXPECT_EQ(outcome.result->receipt.has_value(), row.receipt.has_value()) << row.name;
        if (row.receipt) {
            EXPECT_EQ(outcome.result->receipt->message, *row.receipt) << row.name;
        }
        EXPECT_EQ(fresh.apps->log, row.log) << row.name;
        EXPECT_EQ(registry.appGroupSession->isOpen("b1"), row.openAfter) << row.name;
    }
}

TEST_F(ActionRegistryTest, AWebAddressMemberIsNeverRunning)
{
    // Even a controller that took every path for running is never asked about a web address.
    const QString url = QStringLiteral("https://example.org/xterm");
    const QString group = QStringLiteral("[\"https://example.org/xterm\",\"/opt/a.desktop\"]");
    for (const AppGroupRetriggerBehavior behavior :
        { AppGroupRetriggerBehavior::close, AppGroupRetriggerBehavior::toggleHide }) {
        FakeWorld fresh;
        fresh.groupBehavior = behavior;
        // The second spelling has a single slash, which is what remains when an address is cleaned
        // up as if it were a file path.
        fresh.apps->running = { url, QStringLiteral("https:/example.org/xterm") };
        fresh.apps->frontmost = fresh.apps->running;
        fresh.apps->hideable = fresh.apps->running;
        fresh.apps->quittable = fresh.apps->running;
        const ActionRegistry registry = fresh.registry();
        // Without this mark the close behaviour would open the group anyway, and the test would
        // prove nothing about the address.
        registry.appGroupSession->markOpened("b1");
        const Outcome outcome = run(registry, binding(ActionBindingKind::appGroup, group));
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->title, QStringLiteral("Opened")) << int(behavior);
        // Had the address been taken for a running app, there would be a quit or hide entry here.
        EXPECT_TRUE(fresh.apps->log.isEmpty()) << fresh.apps->log.join(u", ").toStdString();
    }
}

TEST_F(ActionRegistryTest, OnlyDescribedLongRunningBuiltInsAreLongRunning)
{
    // Both the kind and the id count. An unknown id is not long running, and neither is an app
    // binding whose target happens to spell the id of a long-running action.
    EXPECT_TRUE(ActionRegistry::isLongRunningBuiltInAction(builtIn("ocrClipboardImage")));
    EXPECT_TRUE(ActionRegistry::isLongRunningBuiltInAction(builtIn("recaptureLastScreenRegion")));
    EXPECT_FALSE(ActionRegistry::isLongRunningBuiltInAction(builtIn("cleanClipboardText")));
    EXPECT_FALSE(ActionRegistry::isLongRunningBuiltInAction(builtIn("noSuchAction")));
    EXPECT_FALSE(
        ActionRegistry::isLongRunningBuiltInAction(binding(ActionBindingKind::app, "ocrClipboardImage")));
}

} // namespace

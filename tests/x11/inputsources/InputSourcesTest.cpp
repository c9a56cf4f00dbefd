/*
 * Checks input source switching around a search with no input method framework, with IBus and with
 * fcitx5. startFake() brings up a script that plays the framework, the adapter made after it
 * reports the current source and the Latin candidate, searchOnce() enters and leaves search, and
 * selections() reads back from the script's output what it was told to select. The variable
 * IBUS_ADDRESS belongs to the whole test process, so the tests that depend on it set or clear it
 * themselves.
 */
#include "core/triggers/SearchInputSourceController.h"
#include "platform/dbus/DesktopInputSources.h"
#include "platform/dbus/Fcitx5InputSources.h"
#include "platform/dbus/IBusInputSources.h"
#include "x11/kit/Wait.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace quorvel;

// The fcitx5 adapter against a stand-in controller on the session bus.
namespace {

// What the fake was asked to select, once it has reported `count` selections.
QStringList selections(QProcess& fake, qsizetype count)
{
    // Output may arrive in pieces, so it is gathered until `count` newlines are in. The wait's
    // result is not checked: after a timeout the caller's comparison shows what did come.
    QByteArray output;
    x11kit::waitFor([&] {
        output += fake.readAllStandardOutput();
        return output.count('\n') >= count;
    });
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Starts a stand-in service from this folder and waits until it owns its name.
void startFake(QProcess& fake, const char* script)
{
    fake.start(QStringLiteral(QUORVEL_TEST_SOURCE_DIR "/") + QString::fromLatin1(script), {});
    ASSERT_TRUE(fake.waitForReadyRead(10000)) << fake.readAllStandardError().toStdString();
    // Taken off here so that "ready" is not counted as a selection later.
    ASSERT_EQ(fake.readLine().trimmed(), "ready");
}

// Runs search once through the controller: enter, then leave.
void searchOnce(const std::shared_ptr<KeyboardInputSources>& sources)
{
    SearchInputSourceController controller(sources, [] { return true; });
    controller.enterSearch();
    controller.exitSearch();
}

TEST(DesktopInputSources, NothingIsSwitchedWithoutAnInputMethodFramework)
{
    // An address left in the environment would give the IBus adapter somewhere to look.
    qunsetenv("IBUS_ADDRESS");
    EXPECT_EQ(Fcitx5InputSources::create(), nullptr);
    EXPECT_EQ(IBusInputSources::create(), nullptr);
    const std::shared_ptr<KeyboardInputSources> sources = DesktopInputSources::create();
    // The session's one layout, watched for a second one to come, types Latin letters already.
    const std::optional<InputSourceSnapshot> current = sources->current();
    // Having no current source passes too; having one that types no ASCII does not.
    EXPECT_TRUE(!current || current->isASCIICapable) << current->id.toStdString();
    EXPECT_FALSE(sources->select(QStringLiteral("keyboard-us")));
}

TEST(IBusInputSources, SearchSwitchesPinyinToTheUsLayoutAndBack)
{
    QProcess fake;
    startFake(fake, "fake-ibus.py");
    // The fake sits on the session bus, so that bus is named as IBus's own before the adapter is
    // created.
    qputenv("IBUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    std::shared_ptr<KeyboardInputSources> sources = IBusInputSources::create();
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->current(), (InputSourceSnapshot { QStringLiteral("libpinyin"), false }));
    EXPECT_EQ(sources->asciiCandidate(), (InputSourceSnapshot { QStringLiteral("xkb:us::eng"), true }));
    EXPECT_FALSE(sources->select(QStringLiteral("anthy"))) << "not active";
    searchOnce(sources);
    // anthy would stand first here had the refused select reached the fake.
    EXPECT_EQ(
        selections(fake, 2), (QStringList { QStringLiteral("xkb:us::eng"), QStringLiteral("libpinyin") }));
    // The test lets go of the adapter first, while the fake is still running.
    sources.reset();
    qunsetenv("IBUS_ADDRESS");
    fake.kill();
    fake.waitForFinished();
}

TEST(Fcitx5InputSources, SearchSwitchesPinyinToTheUsLayoutAndBack)
{
    QProcess fake;
    startFake(fake, "fake-fcitx5.py");

    std::shared_ptr<KeyboardInputSources> sources = Fcitx5InputSources::create();
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->current(), (InputSourceSnapshot { QStringLiteral("pinyin"), false }));
    // The Russian layout comes first but types no ASCII.
    EXPECT_EQ(sources->asciiCandidate(), (InputSourceSnapshot { QStringLiteral("keyboard-us"), true }));
    EXPECT_FALSE(sources->select(QStringLiteral("mozc"))) << "not in the group";

    searchOnce(sources);
    EXPECT_EQ(selections(fake, 2), (QStringList { QStringLiteral("keyboard-us"), QStringLiteral("pinyin") }));
    fake.kill();
    fake.waitForFinished();
}

TEST(Fcitx5InputSources, TellsLayoutsThatTypeAscii)
{
    EXPECT_TRUE(Fcitx5InputSources::isASCIICapable(QStringLiteral("keyboard-us")));
    EXPECT_TRUE(Fcitx5InputSources::isASCIICapable(QStringLiteral("keyboard-de-nodeadkeys")));
    EXPECT_FALSE(Fcitx5InputSources::isASCIICapable(QStringLiteral("keyboard-ru")));
    EXPECT_FALSE(Fcitx5InputSources::isASCIICapable(QStringLiteral("pinyin")));
    EXPECT_FALSE(Fcitx5InputSources::isASCIICapable(QStringLiteral("keyboard-")));
    // IBus names a layout engine xkb:layout:variant:language, so the variant is empty here.
    EXPECT_TRUE(IBusInputSources::isASCIICapable(QStringLiteral("xkb:de::ger")));
    EXPECT_FALSE(IBusInputSources::isASCIICapable(QStringLiteral("xkb:ru::rus")));
    EXPECT_FALSE(IBusInputSources::isASCIICapable(QStringLiteral("libpinyin")));
}

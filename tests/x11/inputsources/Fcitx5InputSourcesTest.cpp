/*
 * Checks how the fcitx5 adapter reads and switches input sources, and that a search ends on the
 * source it began with. A Python script plays fcitx5 in a child process and prints each selection
 * on its standard output, which lets the test see what was asked of it. The script has to print
 * "ready" before the adapter is created, since create() gives null when there is no fcitx5.
 */
#include "platform/dbus/Fcitx5InputSources.h"
#include "triggers/SearchInputSourceController.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace quorvel;

// The fcitx5 adapter against a stand-in controller on the session bus.
namespace {

QStringList selections(QProcess& fake)
{
    fake.waitForReadyRead(200);
    return QString::fromUtf8(fake.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(Fcitx5InputSources, NothingWithoutFcitx)
{
    EXPECT_EQ(Fcitx5InputSources::create(), nullptr);
}

TEST(Fcitx5InputSources, SearchSwitchesPinyinToTheUsLayoutAndBack)
{
    QProcess fake;
    fake.start(QStringLiteral(QUORVEL_TEST_SOURCE_DIR "/fake-fcitx5.py"), {});
    ASSERT_TRUE(fake.waitForReadyRead(10000)) << fake.readAllStandardError().toStdString();
    // Reading this line off also keeps it out of the list selections() returns.
    ASSERT_EQ(fake.readLine().trimmed(), "ready");

    std::shared_ptr<KeyboardInputSources> sources = Fcitx5InputSources::create();
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->current(), (InputSourceSnapshot{QStringLiteral("pinyin"), false}));
    // The Russian layout comes first but types no ASCII.
    EXPECT_EQ(sources->asciiCandidate(), (InputSourceSnapshot{QStringLiteral("keyboard-us"), true}));
    EXPECT_FALSE(sources->select(QStringLiteral("mozc"))) << "not in the group";

    SearchInputSourceController controller(sources, [] { return true; });
    controller.enterSearch();
    controller.exitSearch();
    // Exactly two entries: the refused mozc was not selected in the fake either.
    EXPECT_EQ(selections(fake), (QStringList{QStringLiteral("keyboard-us"), QStringLiteral("pinyin")}));
    fake.kill();
    fake.waitForFinished();
}

TEST(Fcitx5InputSources, TellsLayoutsThatTypeAscii)
{
    EXPECT_TRUE(Fcitx5InputSources::isASCIICapable(QStringLiteral("keyboard-us")));
    EXPECT_TRUE(Fcitx5InputSources::isASCIICapable(QStringLiteral("keyboard-de-nodeadkeys")));
    EXPECT_FALSE(Fcitx5InputSources::isASCIICapable(QStringLiteral("keyboard-ru")));
    EXPECT_FALSE(Fcitx5InputSources::isASCIICapable(QStringLiteral("pinyin")));
    // The prefix with no layout after it does not count.
    EXPECT_FALSE(Fcitx5InputSources::isASCIICapable(QStringLiteral("keyboard-")));
}

/*
 * Checks how the bytes of a desktop entry are parsed and what is then worked out from the result.
 * parse reads the main group and returns an empty optional for input it rejects. localizedName and
 * isListedApplication work on a parsed entry, so the tests assert on the optional before they use
 * it.
 */
#include "core/panel/DesktopEntry.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(DesktopEntry, ReadsTheMainGroupOnly)
{
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(
        "# comment\n[Desktop Entry]\r\nType=Application\r\n  Name = Sky\\sPhoto\\\\Studio  \n"
        "Icon=/opt/sky/icon.png\nExec=sky %F\nOnlyShowIn=GNOME;X\\;Y;;\nNotShowIn=KDE\nNoDisplay=false\n"
        "not a key line\n[Desktop Action edit]\nName=Edit\nHidden=true\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, QStringLiteral("Application"));
    EXPECT_EQ(entry->name, QStringLiteral("Sky Photo\\Studio"));
    EXPECT_EQ(entry->icon, QStringLiteral("/opt/sky/icon.png"));
    EXPECT_TRUE(entry->hasExec);
    // An escaped semicolon belongs to its item and empty items are dropped, so "GNOME;X\;Y;;"
    // gives two items.
    EXPECT_EQ(entry->onlyShowIn, (QStringList { "GNOME", "X;Y" }));
    EXPECT_EQ(entry->notShowIn, (QStringList { "KDE" }));
    EXPECT_FALSE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden);
}

TEST(DesktopEntry, RejectsWhatIsNoDesktopEntry)
{
    // Rejected in turn are empty input, keys without a group, an unclosed header, invalid UTF-8
    // and an embedded NUL. The last one needs its length of 25, because QByteArray would otherwise
    // stop at the NUL and hold only the valid text before it.
    for (const QByteArray& bytes :
        { QByteArray(), QByteArray("Name=X\nExec=x\n"), QByteArray("[Desktop Entry\nName=X\n"),
            QByteArray("[Desktop Entry]\nName=\xff\xfe\n"), QByteArray("[Desktop Entry]\nName=A\0B\n", 25) })
        EXPECT_FALSE(DesktopEntry::parse(bytes)) << bytes.toStdString();
}

TEST(DesktopEntry, LocalizedNameFallsBackFromTheMostSpecificLocale)
{
    const std::optional<DesktopEntry> entry
        = DesktopEntry::parse("[Desktop Entry]\nName=Music\nName[zh_CN]=音乐\n"
                              "Name[zh]=音乐（中文）\nName[sr@latin]=Muzika\nName[de_DE]=  \n");
    ASSERT_TRUE(entry);
    struct Case {
        const char* locale;
        const char* name;
    };
    // The encoding after the dot is ignored and a missing territory falls back to the language, so
    // zh_TW takes the zh name. A modifier has to match: sr_RS@latin finds sr@latin, while plain
    // sr_RS gets the unlocalized name.
    const Case cases[] = {
        { "zh_CN", "音乐" },
        { "zh_CN.UTF-8", "音乐" },
        { "zh_TW", "音乐（中文）" },
        { "sr_RS@latin", "Muzika" },
        { "sr_RS", "Music" },
        { "de_DE", "Music" }, // a blank translation is none
        { "en_US", "Music" },
        { "", "Music" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(entry->localizedName(QString::fromUtf8(c.locale)), QString::fromUtf8(c.name)) << c.locale;
}

TEST(DesktopEntry, ListsOnlyDisplayableApplications)
{
    struct Case {
        const char* text;
        bool listed;
    };
    const Case cases[] = {
        { "Type=Application\nName=A\nExec=a\n", true },
        { "Type=Application\nName=A\nExec=a\nNoDisplay=true\n", false },
        { "Type=Application\nName=A\nExec=a\nHidden=true\n", false },
        { "Type=Application\nName=A\nExec=a\nHidden=True\n", true }, // booleans are lower case
        { "Type=Link\nName=A\nURL=x\n", false },
        { "Name=A\nExec=a\n", false },
        { "Type=Application\nName=A\nExec=\n", false },
        { "Type=Application\nName=  \nExec=a\n", false },
        { "Type=Application\nName=A\nExec=a\nOnlyShowIn=KDE;\n", false },
        { "Type=Application\nName=A\nExec=a\nOnlyShowIn=KDE;XFCE;\n", true },
        { "Type=Application\nName=A\nExec=a\nNotShowIn=XFCE;\n", false },
    };
    for (const Case& c : cases) {
        const std::optional<DesktopEntry> entry
            = DesktopEntry::parse(QByteArray("[Desktop Entry]\n") + c.text);
        ASSERT_TRUE(entry) << c.text;
        // The current desktop is XFCE in every case, so OnlyShowIn=KDE hides the entry, "KDE;XFCE"
        // shows it and NotShowIn=XFCE hides it.
        EXPECT_EQ(entry->isListedApplication({ QStringLiteral("XFCE") }), c.listed) << c.text;
    }
}

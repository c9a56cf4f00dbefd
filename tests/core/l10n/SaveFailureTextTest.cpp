#include "core/l10n/SaveFailureText.h"

#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;

// Leaves the process-wide language as every test found it: English.
class SaveFailureTextTest : public ::testing::Test {
protected:
    void TearDown() override { L10n::setCurrent(ResolvedAppLanguage::english); }
};

namespace {

const QString history = QStringLiteral("/home/me/.local/share/Quorvel/clipboard-history.json");

} // namespace

TEST_F(SaveFailureTextTest, PutsTheReasonFirstAndNamesTheFileByItsOwnName)
{
    struct Case {
        ResolvedAppLanguage language;
        QString full;
        QString receipt;
    };
    const auto english = ResolvedAppLanguage::english;
    const auto chinese = ResolvedAppLanguage::simplifiedChinese;
    const Case cases[] = {
        { english, u"Clipboard history not saved: Could not write "_qs + history + u": the disk is full"_qs,
            u"Clipboard history not saved: the disk is full (clipboard-history.json)"_qs },
        { chinese, u"剪贴板历史未保存：无法写入 "_qs + history + u"：磁盘已满"_qs,
            u"剪贴板历史未保存：磁盘已满（clipboard-history.json）"_qs },
        // A path holding the separator of the format: the reason is what follows the last one.
        { english, u"Not saved: Could not replace /tmp/a: b/index.json: permission denied"_qs,
            u"Not saved: permission denied (index.json)"_qs },
        { english,
            u"Not saved: Could not create the folder /home/me/.local/share/Quorvel/annotation-library/."_qs,
            u"Not saved: Could not create the folder annotation-library."_qs },
        { english,
            history + u" could not be read, so it was set aside as "_qs + history
                + u".damaged-1 and a fresh one was started."_qs,
            u"clipboa…story.json could not be read, so it was set aside as clipboa….damaged-1 and a fresh one was started."_qs },
        // A reason that is itself a data-file text, and a reason with a slash that is no path.
        { english,
            history + u" could not be read (Could not read "_qs + history
                + u": input/output error). It was left as it is, and nothing will be saved over it."_qs,
            u"clipboa…story.json could not be read (input/output error (clipboa…story.json)). It was left as it is, and nothing will be saved over it."_qs },
        // The recording's reason begins a sentence of its own.
        { english,
            u"Recording stopped unexpectedly. Could not write /home/me/Videos/a.mp4: the disk is full"_qs,
            u"Recording stopped unexpectedly. The disk is full (a.mp4)"_qs },
        { chinese, u"录制意外停止。无法写入 /home/me/Videos/a.mp4：磁盘已满"_qs,
            u"录制意外停止。磁盘已满（a.mp4）"_qs },
        // A text built in English before the switch to Chinese is still made short.
        { chinese, u"Settings not saved: Could not write /x/preferences.json: the disk is full"_qs,
            u"Settings not saved: the disk is full（preferences.json）"_qs },
        // Lines are made short one by one; anything else is kept as it is.
        { english,
            u"Nothing to do with files.\nNot saved: Could not read /a/b.json: no such file or folder"_qs,
            u"Nothing to do with files.\nNot saved: no such file or folder (b.json)"_qs },
        { english, u"Recording failed. The display is gone."_qs,
            u"Recording failed. The display is gone."_qs },
        // A long name keeps its start and its extension; in a long line, less of it.
        { english,
            u"Not saved: Could not write /a/63B9C10D-3D3C-4E1A-9F0B-2C7D5E8A1B4C.annotation.png: the disk is full"_qs,
            u"Not saved: the disk is full (63B9C10D-3…nnotation.png)"_qs },
    };
    for (const Case& row : cases) {
        L10n::setCurrent(row.language);
        EXPECT_EQ(SaveFailureText::forReceipt(row.full), row.receipt) << row.full.toStdString();
    }
}

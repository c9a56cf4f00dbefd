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
const QString copy
    = QStringLiteral("/home/me/.local/share/Quorvel/clipboard-history-corrupt-2026-12-17T15-31-49Z.json");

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
            u"Not saved: permission denied (a: b/index.json)"_qs },
        { english,
            u"Not saved: Could not create the folder /home/me/.local/share/Quorvel/annotation-library/."_qs,
            u"Not saved: Could not create the folder annotation-library."_qs },
        // A notice of a file set aside names the file and its copy whole, however long the line.
        { english,
            history + u" could not be read, so it was copied aside as "_qs + copy
                + u" and left in place until the next save."_qs,
            u"clipboard-history.json could not be read, so it was copied aside as "
            u"clipboard-history-corrupt-2026-12-17T15-31-49Z.json and left in place until the next save."_qs },
        { chinese,
            u"无法读取 "_qs + history + u"，已将其复制一份为 "_qs + copy + u"，原文件保留到下次保存。"_qs,
            u"无法读取 clipboard-history.json，已将其复制一份为 clipboard-history-corrupt-2026-12-17T15-31-49Z.json，"
            u"原文件保留到下次保存。"_qs },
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

// The start's receipt counts the damaged files it names, and says of each what became of it: the
// preferences were moved aside, most others copied aside and left in place until the next save,
// the annotation library's index is copied aside only before its next save. An index is named with its
// folder, so that the user can find it.
TEST_F(SaveFailureTextTest, TheStartReceiptSaysWhatBecameOfEachDamagedFile)
{
    const QString data = u"/home/me/.local/share/Quorvel/"_qs;
    // The notices in the current language: b and h were copied aside, p was moved aside, i is the
    // damaged index, o is no data file's notice.
    const auto notice = [&](char file) {
        if (file == 'i') {
            return L10n::tr(L10nKey::annotationLibraryIndexDamagedNoticeFormat,
                data + u"annotation-library/index.json"_qs, u"An index element is not an object."_qs);
        }
        if (file == 'o')
            return u"Something else happened."_qs;
        if (file == 'p') {
            return L10n::tr(L10nKey::dataFileMovedAsideNoticeFormat, data + u"preferences.json"_qs,
                data + u"preferences-corrupt-1.json"_qs);
        }
        const QString name = file == 'b' ? u"bindings.json"_qs : u"clipboard-history.json"_qs;
        return L10n::tr(
            L10nKey::dataFileCopiedAsideNoticeFormat, data + name, data + name + u".damaged-1"_qs);
    };
    struct Case {
        ResolvedAppLanguage language;
        const char* files;
        QString receipt;
    };
    const auto english = ResolvedAppLanguage::english;
    const auto chinese = ResolvedAppLanguage::simplifiedChinese;
    const Case cases[] = {
        { english, "bh",
            u"2 data files could not be fully read. Copied aside and left in place until the next save: "
            u"bindings.json, clipboard-history.json."_qs },
        { english, "biho",
            u"3 data files could not be fully read. Copied aside and left in place until the next save: "
            u"bindings.json, clipboard-history.json. Will be copied aside before its next save: "
            u"annotation-library/index.json.\nSomething else happened."_qs },
        { english, "ib",
            u"2 data files could not be fully read. Copied aside and left in place until the next save: "
            u"bindings.json. Will be copied aside before its next save: annotation-library/index.json."_qs },
        { english, "bp",
            u"2 data files could not be fully read. Moved aside: preferences.json. Copied aside and left in "
            u"place until the next save: bindings.json."_qs },
        { english, "i",
            u"Part of annotation-library/index.json could not be read; a copy of it will be kept. An index "
            u"element is not an object."_qs },
        { chinese, "bh",
            u"2 个数据文件无法完整读取。已复制一份，原文件保留到下次保存：bindings.json, clipboard-history.json。"_qs },
        { chinese, "biho",
            u"3 个数据文件无法完整读取。已复制一份，原文件保留到下次保存：bindings.json, clipboard-history.json。"
            u"下次保存前会先另存一份：annotation-library/index.json。\nSomething else happened."_qs },
        { chinese, "ib",
            u"2 个数据文件无法完整读取。已复制一份，原文件保留到下次保存：bindings.json。下次保存前会先另存一份："
            u"annotation-library/index.json。"_qs },
        { chinese, "bp",
            u"2 个数据文件无法完整读取。已移到一旁：preferences.json。已复制一份，原文件保留到下次保存：bindings.json。"_qs },
        { chinese, "i",
            u"无法读取 annotation-library/index.json 中的部分条目，下次保存前会先将该文件另存一份。An index element "
            u"is not an object."_qs },
    };
    for (const Case& row : cases) {
        L10n::setCurrent(row.language);
        QStringList notices;
        for (const char* file = row.files; *file; ++file)
            notices.append(notice(*file));
        const QString receipt = SaveFailureText::startReceipt(notices);
        EXPECT_EQ(receipt.toStdString(), row.receipt.toStdString()) << row.files;
        // Every name a summary counts must be read: the receipt shows it whole.
        EXPECT_EQ(SaveFailureText::namesDamagedFiles(receipt), notices.size() > 1) << row.files;
    }
}

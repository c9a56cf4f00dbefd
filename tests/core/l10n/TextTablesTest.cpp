/*
 * Checks the English and Simplified Chinese text tables as a whole, then pins chosen texts word
 * for word. The sweeps cast each index below kL10nKeyCount to an L10nKey and read both tables
 * directly, so a new key is covered without being listed, apart from the pinned count and the set
 * of texts that read the same in both languages. The wording tests collect offending texts through
 * textsMatching and pass when that list is empty. Failure output carries the key name from spell,
 * which leads to the entry to edit.
 */
#include "core/l10n/L10n.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace quorvel;

namespace {

// Gives the format specifiers in reading order, so comparing two lists checks their kind, number
// and order at once. "%@ 5h %d%% left" gives %@, %d and %%.
QStringList placeholders(const QString& text)
{
    // The %% alternative stands first so that an escaped percent sign is consumed whole; without
    // it "%%d" would be read as the specifier %d. Positions, zero padding and widths stay in the
    // match, so %02d and %d count as different.
    static const QRegularExpression pattern(QStringLiteral(R"(%%|%(?:\d+\$)?0?\d*(?:l|q|z)*[@di])"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

QString spell(L10nKey key)
{
    return L10nKeys::name(key);
}

// "key: text" for each English and Chinese text matching `pattern`, of the keys whose name holds
// `keyNamePart` (all keys when it is empty).
QStringList textsMatching(const QRegularExpression& pattern, const QString& keyNamePart = {})
{
    QStringList found;
    for (std::size_t index = 0; index < kL10nKeyCount; ++index) {
        const auto key = L10nKey(index);
        // The match is case-sensitive. Any name contains the empty string, which is how the
        // default argument lets all keys through.
        if (!spell(key).contains(keyNamePart))
            continue;
        for (const L10nTable* table : { &L10n::english(), &L10n::simplifiedChinese() }) {
            // An absent text is passed over, since the completeness test reports it. A key can be
            // listed twice, once for each language.
            if (const std::optional<QString>& text = table->text(key); text && text->contains(pattern))
                found.append(spell(key) + QStringLiteral(": ") + *text);
        }
    }
    return found;
}

// Keys whose text reads the same in both languages: language names, symbols, formats without
// words, product names and the example address.
const std::set<L10nKey> kSameInBothLanguages = {
    L10nKey::settingsSidebarProductName,
    L10nKey::settingsLanguageChinese,
    L10nKey::settingsLanguageEnglish,
    L10nKey::statsMetricCPU,
    L10nKey::statsMetricGPU,
    L10nKey::onboardingStepIndicatorFormat,
    L10nKey::appPickerAddLinkPlaceholder,
    L10nKey::expiryPerCycleFormat,
    L10nKey::translatorDirectionToEnglish,
    L10nKey::translatorDirectionToChinese,
    L10nKey::memoryManagementTabCPU,
    L10nKey::memoryManagementTabGPU,
    L10nKey::memoryManagementUnknown,
    L10nKey::recordingFormatMP4,
    L10nKey::recordingFormatGIF,
    L10nKey::overlayActionOCR,
    L10nKey::clipboardPreviewEntryFormat,
};

} // namespace

TEST(TextTables, EveryKeyHasAnEnglishAndAChineseText)
{
    QStringList missing;
    for (std::size_t index = 0; index < kL10nKeyCount; ++index) {
        const auto key = L10nKey(index);
        // A text that is present but empty counts as missing too.
        if (!L10n::english().text(key) || L10n::english().text(key)->isEmpty())
            missing.append(QStringLiteral("en:") + spell(key));
        if (!L10n::simplifiedChinese().text(key) || L10n::simplifiedChinese().text(key)->isEmpty())
            missing.append(QStringLiteral("zh:") + spell(key));
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " missing: " << missing.join(' ').toStdString();
    // Pins the number of keys, so adding or removing one has to be matched by a change here.
    EXPECT_EQ(kL10nKeyCount, 828u);
}

TEST(TextTables, ChineseCarriesTheEnglishPlaceholdersAndDiffersUnlessLanguageNeutral)
{
    for (std::size_t index = 0; index < kL10nKeyCount; ++index) {
        const auto key = L10nKey(index);
        const std::optional<QString>& english = L10n::english().text(key);
        const std::optional<QString>& chinese = L10n::simplifiedChinese().text(key);
        // Both texts are dereferenced below. A missing one is already reported by the test above.
        if (!english || !chinese)
            continue;
        // Order counts even for numbered specifiers: a translation that put %2$@ before %1$d would
        // fail here.
        EXPECT_EQ(placeholders(*english), placeholders(*chinese)) << spell(key).toStdString();
        // Works both ways: equal texts need an entry in the set, and an entry whose texts have
        // come to differ fails as well, so the set cannot go stale.
        EXPECT_EQ(*english == *chinese, kSameInBothLanguages.contains(key)) << spell(key).toStdString();
    }
}

// The word boundaries around Mac let words such as "macro" pass, while "Finder" or "Carbon" has
// none and is found inside a longer word too.
TEST(TextTables, UserTextsNameLinuxPlacesAndTheProductNameOnly)
{
    // The code name, and places, keys and versions that exist only on macOS.
    static const QRegularExpression foreign(
        QStringLiteral(
            R"(Quorvel|\bmacOS\b|\bMac(Book)?s?\b|Finder|Spotlight|Carbon|Activity Monitor|System Settings|[⌘⌃⌥])"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList found = textsMatching(foreign);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// Only the texts are searched, not the key names: settingsShowMenuBarDateToggle passes because its
// text says "tray". The optional separator in the pattern catches "menu bar", "menu-bar" and
// "menubar" alike.
TEST(TextTables, TheStatusItemIsCalledTheTrayAndOneWordingNamesEachPlace)
{
    // On Linux the status item is a tray icon; the desktop's privacy settings and the restored
    // initial bindings have one Chinese wording each.
    static const QRegularExpression stale(
        QStringLiteral(R"(menu[- ]?bar|top bar|菜单栏|顶栏|系统隐私设置|桌面环境隐私设置|系统设置|初始默认)"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList found = textsMatching(stale);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// On X11 no program can take a chord another one holds: nothing said about the conflict-priority
// setting asks for a permission or claims a takeover, in either language.
TEST(TextTables, TheConflictPriorityTextsPromiseNoTakeover)
{
    static const QRegularExpression promise(
        QStringLiteral(R"(Accessibility|Permissions|is active|辅助功能|权限|生效)"),
        QRegularExpression::CaseInsensitiveOption);
    // Keys are tied to the setting by this part of their name alone, so a key about it has to
    // carry the part to be checked.
    const QString setting = QStringLiteral("PriorityHotkey");
    for (std::size_t index = 0; index < kL10nKeyCount; ++index) {
        const QString name = spell(L10nKey(index));
        // The key names are held to the same rule as the texts, which textsMatching checks below.
        EXPECT_FALSE(name.contains(setting) && name.contains(promise)) << name.toStdString();
    }
    const QStringList found = textsMatching(promise, setting);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(TextTables, GivenTextsAreExact)
{
    // A null text means that this language is not pinned for the key; the other one still is.
    const struct {
        L10nKey key;
        const char* english;
        const char* chinese;
    } cases[] = {
        { L10nKey::settingsLanguageSystem, "System", "跟随系统" },
        { L10nKey::settingsLanguageChinese, "简体中文", "简体中文" },
        { L10nKey::settingsLanguageEnglish, "English", "English" },
        { L10nKey::quotaLeftWindowFormat, "%@ 5h %d%% left", "%@ 剩余 5h %d%%" },
        { L10nKey::quotaWeeklyWindowFormat, "%@ week %d%% left", "%@ 周额度剩余 %d%%" },
        { L10nKey::quotaWeeklySuffixFormat, " · 7d %d%%", " · 周 %d%%" },
        { L10nKey::appPickerLinksSummaryFormat, "%1$d link(s): %2$@", "已添加 %1$d 个网址：%2$@" },
        { L10nKey::settingsInstantCaptureTitle, "InstantCapture", nullptr },
        { L10nKey::onboardingInstantCaptureLabel, "Instant capture", nullptr },
        { L10nKey::menuRecordingElapsedFormat, "Recording %d:%02d — stop from the menu.",
            "正在录制 %d:%02d——在菜单里停止。" },
        { L10nKey::searchBuiltInSubtitle, "Built-in action", "内置动作" },
        { L10nKey::expiryHistoryFormat, nullptr, "已付 %1$d 期 · 累计 %2$@" },
        { L10nKey::actionDetailSystemScreenshotCopied, "System screenshot copied to clipboard",
            "系统截图已复制到剪贴板" },
        { L10nKey::moduleDisabledStatusFormat, "%@: module disabled", "%@：模块已关闭" },
        { L10nKey::builtInSubtitleLocalAction, "Local action", "本地动作" },
        { L10nKey::settingsModuleLauncherCoreNote, nullptr, "此核心始终开启，确保随时都能打开设置。" },
        { L10nKey::settingsRestoreSeedDefaults, nullptr, "恢复初始绑定…" },
        { L10nKey::settingsRestoredPlain, nullptr, "已恢复初始绑定。" },
        { L10nKey::recordingMicrophoneOpenSettings, "Open Desktop Settings", "打开桌面设置" },
        { L10nKey::settingsShowMenuBarDateToggle, "Show date in the tray", "在托盘显示日期" },
        // No permission is needed to arrange windows on X11, as the module's summary says.
        { L10nKey::actionErrorWindowArrangeNeedsAX,
            "Window arrangement needs a window manager that lets other programs move windows.",
            "窗口排布需要一个允许其他程序移动窗口的窗口管理器。" },
    };
    for (const auto& c : cases) {
        if (c.english) {
            // Goes through L10n::string with a resolved language, whereas the sweeps above read
            // the tables themselves.
            EXPECT_EQ(L10n::string(c.key, ResolvedAppLanguage::english), QString::fromUtf8(c.english))
                << spell(c.key).toStdString();
        }
        if (c.chinese) {
            EXPECT_EQ(
                L10n::string(c.key, ResolvedAppLanguage::simplifiedChinese), QString::fromUtf8(c.chinese))
                << spell(c.key).toStdString();
        }
    }
}

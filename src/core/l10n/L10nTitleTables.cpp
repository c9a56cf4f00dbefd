/*
 * Holds the fixed title, subtitle and summary texts that are looked up by action id, module id or
 * stored subtitle instead of by text key. Each accessor builds its hash on the first call, in a
 * function-local static, and returns a reference to that same hash from then on, so initialisation
 * is thread-safe and the reference stays valid until static destruction. The action and module
 * tables go through byActionID() or byModule(), which turn literal rows into QString values; the
 * subtitle table fills itself and takes one text from the L10n tables. Nothing here reads the
 * current language: callers pick the table.
 */
#include "core/l10n/L10nTitleTables.h"

#include "core/actions/BuiltInActionID.h"
#include "core/l10n/L10n.h"

#include <initializer_list>
#include <utility>

namespace quorvel::L10n {

namespace {

using ActionText = std::pair<QLatin1StringView, const char*>;
using ModuleText = std::pair<FeatureModuleID, const char*>;

// Both halves of a row become owned QStrings: the id from Latin-1 by implicit conversion, the text
// from UTF-8, which the Chinese literals need.
QHash<QString, QString> byActionID(std::initializer_list<ActionText> rows)
{
    QHash<QString, QString> table;
    table.reserve(qsizetype(rows.size()));
    for (const auto& [id, text] : rows) {
        // Catches a repeated id in builds with assertions on. Elsewhere the check compiles to
        // nothing and insert() replaces the value, so the later row would win.
        Q_ASSERT(!table.contains(id));
        table.insert(id, QString::fromUtf8(text));
    }
    return table;
}

// Same steps as byActionID(), but keyed by the enum: the id is hashed as it is, with no string
// made for it.
QHash<FeatureModuleID, QString> byModule(std::initializer_list<ModuleText> rows)
{
    QHash<FeatureModuleID, QString> table;
    table.reserve(qsizetype(rows.size()));
    for (const auto& [id, text] : rows) {
        Q_ASSERT(!table.contains(id));
        table.insert(id, QString::fromUtf8(text));
    }
    return table;
}

namespace ID = BuiltInActionID;

} // namespace

// clang-format off

const QHash<QString, QString>& tileTitlesEN()
{
    // Holds the same eleven ids as tileTitlesZH(). An id added to one table only would show its
    // short name in one language and its full display title in the other.
    static const QHash<QString, QString> table = byActionID({
        {ID::captureScreenRegion, "Capture"},
        {ID::captureScreenRegionAndRecognize, "OCR"},
        {ID::openClipboardHistory, "Clipboard"},
        {ID::pinLastScreenshot, "Pin"},
        {ID::togglePinnedScreenshots, "Pins"},
        {ID::annotateLastScreenshot, "Annotate"},
        {ID::startScreenRecording, "Record"},
        {ID::startRegionScreenRecording, "Rec Region"},
        {ID::openCalculator, "Calc"},
        {ID::openMarkdown, "Markdown"},
        {ID::openExpiryDashboard, "Expiry"},
    });
    return table;
}

const QHash<QString, QString>& tileTitlesZH()
{
    // Short forms made for the tile: captureScreenRegionAndRecognize is "截图取字" here but "截图并识别文字"
    // in builtInActionTitlesZH(), so rewording an action may need a change in both tables.
    static const QHash<QString, QString> table = byActionID({
        {ID::captureScreenRegion, "截图"},
        {ID::captureScreenRegionAndRecognize, "截图取字"},
        {ID::openClipboardHistory, "剪贴板"},
        {ID::pinLastScreenshot, "钉图"},
        {ID::togglePinnedScreenshots, "显隐钉图"},
        {ID::annotateLastScreenshot, "标注"},
        {ID::startScreenRecording, "录全屏"},
        {ID::startRegionScreenRecording, "录区域"},
        {ID::openCalculator, "计算器"},
        {ID::openMarkdown, "Markdown"},
        {ID::openExpiryDashboard, "到期追踪"},
    });
    return table;
}

const QHash<QString, QString>& builtInActionTitlesZH()
{
    // An action without a row still gets a title: builtInActionTitle() falls back to the
    // descriptor's English one. A new action therefore shows in English amid Chinese titles until
    // its row is added here.
    static const QHash<QString, QString> table = byActionID({
        {ID::cleanClipboardText, "清理剪贴板文本"},
        {ID::redactClipboardText, "剪贴板文本脱敏"},
        {ID::ocrClipboardImage, "剪贴板图片 OCR"},
        {ID::translateClipboardText, "翻译剪贴板文本"},
        {ID::captureScreenRegionAndTranslate, "截图翻译"},
        {ID::openTranslator, "翻译窗口"},
        // The window titles use an ASCII colon, the fallback capture full-width parentheses.
        {ID::windowLeftHalf, "窗口:左半屏"},
        {ID::windowRightHalf, "窗口:右半屏"},
        {ID::windowMaximize, "窗口:最大化"},
        {ID::windowCenter, "窗口:居中"},
        {ID::toggleKeepAwake, "防休眠开关"},
        {ID::toggleDesktopIcons, "隐藏桌面文件"},
        {ID::openExpiryDashboard, "到期追踪"},
        {ID::captureScreenRegion, "截图"},
        {ID::captureScreenEllipse, "椭圆截图"},
        {ID::captureScreenSquare, "正方形截图"},
        {ID::captureScreenAspect16x9, "16:9 截图"},
        {ID::captureScreenAspect4x3, "4:3 截图"},
        {ID::captureScreenRegionAndRecognize, "截图并识别文字"},
        {ID::captureScreenRegionAndRemember, "截图并记住区域"},
        {ID::captureScreenWindow, "窗口截图"},
        {ID::captureFullScreen, "全屏截图"},
        {ID::captureDelayedScreen, "延时截图"},
        {ID::captureSystemInteractive, "系统截图（备用）"},
        {ID::recaptureLastScreenRegion, "重复上次区域截图"},
        {ID::scanQRCodeFromScreenshot, "截图识别二维码"},
        {ID::uppercaseClipboardText, "剪贴板转大写"},
        {ID::lowercaseClipboardText, "剪贴板转小写"},
        {ID::titleCaseClipboardText, "剪贴板转标题格式"},
        {ID::sortClipboardLines, "剪贴板按行排序"},
        {ID::urlEncodeClipboardText, "URL 编码"},
        {ID::urlDecodeClipboardText, "URL 解码"},
        {ID::prettyPrintJSONClipboard, "格式化 JSON"},
        {ID::minifyJSONClipboard, "压缩 JSON"},
        {ID::openClipboardHistory, "剪贴板历史"},
        {ID::openCalendar, "日历"},
        {ID::openMarkdown, "Markdown 编辑器"},
        {ID::openCalculator, "计算器"},
        {ID::openSettings, "设置"},
        {ID::openCaptureMode, "截图模式"},
        {ID::pickColor, "取色器"},
        {ID::pinLastScreenshot, "钉住最近截图"},
        {ID::annotateLastScreenshot, "标注最近截图"},
        {ID::openAnnotationLibrary, "标注库"},
        {ID::togglePinnedScreenshots, "钉图清场/召回"},
        {ID::startScreenRecording, "录制屏幕"},
        {ID::startRegionScreenRecording, "录制屏幕区域"},
        {ID::pauseScreenRecording, "暂停/继续录制"},
        {ID::stopScreenRecording, "停止录制"},
        {ID::copyFilesAsMarkdownLinks, "将文件复制为 Markdown 链接"},
    });
    return table;
}

const QHash<FeatureModuleID, QString>& moduleTitlesZH()
{
    // Keyed by the enum, so removing a module's enumerator breaks the build here, whereas a module
    // with no row just shows its English title through moduleTitle().
    static const QHash<FeatureModuleID, QString> table = byModule({
        {FeatureModuleID::launcherCore, "启动器核心"},
        {FeatureModuleID::screenshot, "截图"},
        {FeatureModuleID::clipboardHistory, "剪贴板历史"},
        {FeatureModuleID::calendar, "日历"},
        {FeatureModuleID::markdown, "Markdown"},
        {FeatureModuleID::calculator, "计算器"},
        {FeatureModuleID::textTools, "文本工具"},
        {FeatureModuleID::ocr, "OCR 文字识别"},
        {FeatureModuleID::translation, "翻译"},
        {FeatureModuleID::windowTools, "窗口排布"},
        {FeatureModuleID::systemToggles, "系统开关"},
        {FeatureModuleID::expiryTracker, "到期追踪"},
        {FeatureModuleID::quotaMonitor, "AI 用量标记"},
        {FeatureModuleID::screenRecording, "屏幕录制"},
        {FeatureModuleID::hardwareMonitor, "系统状态"},
    });
    return table;
}

// A module needs a row here besides the one in moduleTitlesZH(). moduleSummary() falls back on its
// own, so a module with only a title row would pair a Chinese title with its descriptor's English
// summary.
const QHash<FeatureModuleID, QString>& moduleSummariesZH()
{
    // The systemToggles summary keeps its ASCII comma after "隐藏桌面文件".
    static const QHash<FeatureModuleID, QString> table = byModule({
        {FeatureModuleID::launcherCore, "面板、键位绑定、搜索与设置入口。"},
        {FeatureModuleID::screenshot, "截图、标注、钉图、取色与重复截取同一区域。"},
        {FeatureModuleID::clipboardHistory, "搜索、预览、钉住并粘贴最近的剪贴板条目。"},
        {FeatureModuleID::calendar, "日历与农历工具。"},
        {FeatureModuleID::markdown, "Markdown 编辑器与文件链接助手。"},
        {FeatureModuleID::calculator, "面板内联计算、独立计算器窗、单位换算与人民币大写金额。"},
        {FeatureModuleID::textTools, "剪贴板文本清理、脱敏、大小写转换、排序、URL 与 JSON 转换。"},
        {FeatureModuleID::ocr, "剪贴板图片 OCR 与截图取字。"},
        {FeatureModuleID::translation,
         "剪贴板文本离线翻译：中文译英文，其他语言译中文。此系统没有可用的离线翻译引擎，因此翻译操作会提示翻译不可用。翻译内容不上传。"},
        {FeatureModuleID::windowTools, "把刚才操作的窗口一键放到左半屏、右半屏、最大化或居中——与自动粘贴共用同一套窗口管理器请求。"},
        {FeatureModuleID::systemToggles, "一键开关：保持屏幕常亮；隐藏桌面文件,录屏截图前清场。"},
        {FeatureModuleID::expiryTracker, "一眼看到所有订阅、会员、域名、服务器还剩几天到期。全本地、无账号、无联网。"},
        {FeatureModuleID::quotaMonitor,
         "显示 Codex 账号总额度：由本机官方 Codex 返回，Ombril不接触凭据和对话；仅在官方读取失败时，短暂采用最近的字段白名单本地用量记录。默认关闭。"},
        {FeatureModuleID::screenRecording,
         "录制全屏或选定区域，保存为本地 .mp4 文件。可同时录制系统声音；麦克风配音默认关闭，仅在主动开启时才会打开。画面捕获与截图一样读取 X11 显示内容。"},
        {FeatureModuleID::hardwareMonitor,
         "在面板底部实时显示 CPU、内存、GPU 与网速，可选合并为一个托盘微贴片。只读公开内核计数器——零权限、无内核模块。"},
    });
    return table;
}

// clang-format on

const QHash<QString, QString>& stockSubtitlesZH()
{
    // The keys are English subtitles as bindings store them, compared whole and by case: "Folder"
    // gives "文件夹", while "folder" or "My Folder" finds nothing and displaySubtitle() shows the
    // stored text.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> subtitles;
        subtitles.reserve(7);
        // Asks for Chinese outright, not for the current language, because the result is kept for
        // the rest of the run: a text fetched while English was current would stay English after a
        // switch.
        subtitles.insert(QStringLiteral("Local action"),
            string(L10nKey::builtInSubtitleLocalAction, ResolvedAppLanguage::simplifiedChinese));
        subtitles.insert(QStringLiteral("Application"), QStringLiteral("应用"));
        subtitles.insert(QStringLiteral("App"), QStringLiteral("应用"));
        subtitles.insert(QStringLiteral("Folder"), QStringLiteral("文件夹"));
        subtitles.insert(QStringLiteral("URL"), QStringLiteral("网址"));
        subtitles.insert(QStringLiteral("App group"), QStringLiteral("应用组"));
        subtitles.insert(QStringLiteral("Shell script"), QStringLiteral("Shell 脚本"));
        return subtitles;
    }();
    return table;
}

} // namespace quorvel::L10n

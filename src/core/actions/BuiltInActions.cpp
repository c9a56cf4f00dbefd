/*
 * Builds the fixed table of built-in actions and answers lookups into it. Compact constexpr rows
 * hold the data, and makeTable() expands each one, turning its literals into QString and its flag
 * bits into separate booleans. all() keeps the expanded list in a local static, and descriptor()
 * keeps an index over that same list. The two capture sets are id lists written by hand, not
 * derived from the table, so a new capture row joins neither of them by itself.
 */
#include "core/actions/BuiltInActions.h"

#include "core/actions/BuiltInActionID.h"
#include "core/actions/TableIndex.h"

#include <iterator>

namespace quorvel::BuiltInActions {
namespace {

// Each flag has its own bit, so a row combines them with | and makeTable() tests them one at a
// time with &. openClipboardHistory has seeded | globalTrigger | pickerVisible, which is 1 + 2 + 4
// = 7; 7 & longRunning (8) is 0, so it is not long-running. Another flag would take the next free
// bit, 1 << 4. Rows with no flag, such as openSettings, say plain.
enum Flag : unsigned {
    plain = 0,
    seeded = 1 << 0, // in the seed set of a new bindings file
    globalTrigger = 1 << 1, // the seeded binding has its global trigger on
    pickerVisible = 1 << 2, // offered in the binding picker and panel search
    longRunning = 1 << 3, // runs on the executor's background queue
};

// Uses a string view and literal pointers instead of QString so that the whole array can be
// constexpr. Rows are filled by position, and title, trigger and seedID are neighbours of the same
// type, so swapping two of them still compiles and only shows up in the resulting descriptors.
struct Row {
    QLatin1StringView id;
    const char* title;
    const char* trigger; // UTF-8: pinyin and Chinese words sit beside the English ones
    const char* seedID;
    // Set in exactly the rows flagged seeded, with a different letter in each: x, c, i, a, d, s, t
    // and e.
    const char* seedDirectKey; // null: no key
    // Plain unsigned rather than Flag, because joining two enumerators with | yields an integer
    // that does not convert back to the enumeration implicitly.
    unsigned flags;
    // Goes together with other columns: longRunning appears only in registryExecuted rows, and
    // toggleWindow only in appWindow rows.
    BuiltInActionKind kind;
    BuiltInActionRetriggerBehavior retriggerBehavior;
    const char* symbolName;
};

// Walks the rows once from top to bottom, so moving a row changes the order seen by everything
// that iterates all(). An id belongs in one row only, since descriptor() can return just one row
// for it. As an example, captureScreenRegion has flags 1 + 2 + 4 + 8 = 15 and all four booleans
// come out true, while captureScreenEllipse has only 8: long-running, but neither seeded nor
// offered in the picker.
QList<BuiltInActionDescriptor> makeTable()
{
    namespace ID = BuiltInActionID;
    using enum BuiltInActionKind;
    using enum BuiltInActionRetriggerBehavior;
    // Table order is the order of the seed bindings, the catalogue and the search results.
    // clang-format off
    static constexpr Row rows[] = {
        {ID::cleanClipboardText, "Clean Clipboard Text", "clean", "clean-clipboard-text", nullptr, pickerVisible, registryExecuted, repeatAction, "wand.and.stars"},
        {ID::redactClipboardText, "Redact Clipboard Text", "redact", "redact-clipboard-text", nullptr, pickerVisible, registryExecuted, repeatAction, "eye.slash"},
        {ID::openClipboardHistory, "Clipboard History", "clipboard history paste", "open-clipboard-history", "x", seeded | globalTrigger | pickerVisible, appWindow, toggleWindow, "list.clipboard"},
        {ID::openCalendar, "Calendar", "calendar lunar 日历 农历", "open-calendar", nullptr, pickerVisible, appWindow, toggleWindow, "calendar"},
        {ID::openMarkdown, "Markdown Editor", "markdown md editor preview", "open-markdown", nullptr, pickerVisible, appWindow, toggleWindow, "doc.richtext"},
        {ID::openCalculator, "Calculator", "calculator calc 计算器 计算 大写", "open-calculator", "c", seeded | pickerVisible, appWindow, toggleWindow, "plus.forwardslash.minus"},
        {ID::openSettings, "Open Settings", "settings preferences options configure", "open-settings", nullptr, plain, appWindow, toggleWindow, "gearshape"},
        {ID::openCaptureMode, "Capture Mode", "screenshot capture mode target window fullscreen delayed", "open-capture-mode", nullptr, plain, appWindow, repeatAction, "camera.viewfinder"},
        {ID::pickColor, "Pick Color", "color picker eyedropper hex screen", "pick-color", nullptr, pickerVisible, appWindow, repeatAction, "eyedropper"},
        {ID::ocrClipboardImage, "OCR Clipboard Image", "ocr", "ocr-clipboard-image", nullptr, pickerVisible | longRunning, registryExecuted, repeatAction, "text.viewfinder"},
        {ID::translateClipboardText, "Translate Clipboard Text", "translate fanyi", "translate-clipboard-text", nullptr, pickerVisible | longRunning, registryExecuted, repeatAction, "translate"},
        {ID::captureScreenRegionAndRecognize, "Screenshot to Text", "screenshot ocr text", "capture-screen-region-ocr", "i", seeded | pickerVisible | longRunning, registryExecuted, repeatAction, "text.viewfinder"},
        {ID::captureScreenRegion, "Screenshot", "screenshot capture ocr translate 截图 取字 翻译", "capture-screen-region", "a", seeded | globalTrigger | pickerVisible | longRunning, registryExecuted, repeatAction, "camera.viewfinder"},
        {ID::captureScreenEllipse, "Ellipse Screenshot", "screenshot ellipse oval circle transparent", "capture-screen-ellipse", nullptr, longRunning, registryExecuted, repeatAction, "circle"},
        {ID::captureScreenSquare, "Square Screenshot", "screenshot square 1:1", "capture-screen-square", nullptr, longRunning, registryExecuted, repeatAction, "square"},
        {ID::captureScreenAspect16x9, "16:9 Screenshot", "screenshot 16:9 widescreen aspect", "capture-screen-16x9", nullptr, longRunning, registryExecuted, repeatAction, "rectangle.ratio.16.to.9"},
        {ID::captureScreenAspect4x3, "4:3 Screenshot", "screenshot 4:3 aspect", "capture-screen-4x3", nullptr, longRunning, registryExecuted, repeatAction, "rectangle.ratio.4.to.3"},
        {ID::captureScreenWindow, "Window Screenshot", "screenshot window capture", "capture-screen-window", nullptr, longRunning, registryExecuted, repeatAction, "macwindow"},
        {ID::captureFullScreen, "Full Screen Screenshot", "screenshot fullscreen full screen display", "capture-full-screen", nullptr, longRunning, registryExecuted, repeatAction, "rectangle.inset.filled"},
        {ID::captureDelayedScreen, "Delayed Screenshot", "screenshot delayed timer delay", "capture-delayed-screen", nullptr, longRunning, registryExecuted, repeatAction, "timer"},
        {ID::captureSystemInteractive, "System Capture (Fallback)", "screenshot system interactive fallback", "capture-system-interactive-fallback", nullptr, longRunning, registryExecuted, repeatAction, "camera.viewfinder"},
        {ID::captureScreenRegionAndRemember, "Screenshot and Remember Region", "screenshot remember repeat reuse region", "capture-screen-region-remember", nullptr, longRunning, registryExecuted, repeatAction, "camera.viewfinder"},
        {ID::recaptureLastScreenRegion, "Repeat Screenshot Region", "screenshot repeat recapture", "recapture-last-screen-region", nullptr, longRunning, registryExecuted, repeatAction, "arrow.clockwise"},
        {ID::scanQRCodeFromScreenshot, "Scan QR from Screenshot", "qr barcode scan screenshot clipboard image", "scan-qr-from-screenshot", nullptr, longRunning, registryExecuted, repeatAction, "qrcode.viewfinder"},
        {ID::pinLastScreenshot, "Pin Last Screenshot", "screenshot pin", "pin-last-screenshot", nullptr, pickerVisible, appWindow, repeatAction, "pin"},
        {ID::annotateLastScreenshot, "Annotate Last Screenshot", "screenshot annotate annotation rectangle arrow text", "annotate-last-screenshot", nullptr, pickerVisible, appWindow, repeatAction, "pencil.and.outline"},
        {ID::openAnnotationLibrary, "Annotation Library", "annotation library history resume 标注 历史", "open-annotation-library", nullptr, pickerVisible, appWindow, toggleWindow, "books.vertical"},
        {ID::togglePinnedScreenshots, "Show/Hide All Pins", "pin hide show all toggle 钉图 清场 召回", "toggle-pinned-screenshots", nullptr, pickerVisible, appWindow, repeatAction, "pin.slash"},
        {ID::startScreenRecording, "Record Screen", "record screen video full 录屏 录制", "record-screen", "d", seeded | pickerVisible, appWindow, repeatAction, "record.circle"},
        {ID::startRegionScreenRecording, "Record Screen Region", "record region video area 区域 录屏", "record-screen-region", "s", seeded | pickerVisible, appWindow, repeatAction, "rectangle.dashed"},
        {ID::pauseScreenRecording, "Pause/Resume Recording", "pause resume continue recording 暂停 继续 恢复 录屏", "pause-screen-recording", nullptr, plain, appWindow, repeatAction, "pause.circle"},
        {ID::stopScreenRecording, "Stop Recording", "stop recording end 停止 录屏", "stop-screen-recording", nullptr, plain, appWindow, repeatAction, "stop.circle"},
        {ID::uppercaseClipboardText, "Uppercase Clipboard Text", "uppercase", "uppercase-clipboard-text", nullptr, pickerVisible, registryExecuted, repeatAction, "textformat"},
        {ID::lowercaseClipboardText, "Lowercase Clipboard Text", "lowercase", "lowercase-clipboard-text", nullptr, pickerVisible, registryExecuted, repeatAction, "textformat"},
        {ID::titleCaseClipboardText, "Title Case Clipboard Text", "titlecase", "title-case-clipboard-text", nullptr, pickerVisible, registryExecuted, repeatAction, "textformat"},
        {ID::sortClipboardLines, "Sort Clipboard Lines", "sort lines", "sort-clipboard-lines", nullptr, pickerVisible, registryExecuted, repeatAction, "arrow.up.arrow.down"},
        {ID::urlEncodeClipboardText, "URL Encode Clipboard Text", "url encode", "url-encode-clipboard-text", nullptr, pickerVisible, registryExecuted, repeatAction, "link"},
        {ID::urlDecodeClipboardText, "URL Decode Clipboard Text", "url decode", "url-decode-clipboard-text", nullptr, pickerVisible, registryExecuted, repeatAction, "link"},
        {ID::prettyPrintJSONClipboard, "Format JSON", "json format", "pretty-print-json-clipboard", nullptr, pickerVisible, registryExecuted, repeatAction, "curlybraces"},
        {ID::minifyJSONClipboard, "Minify JSON", "json minify", "minify-json-clipboard", nullptr, pickerVisible, registryExecuted, repeatAction, "curlybraces"},
        {ID::copyFilesAsMarkdownLinks, "Copy Files as Markdown Links", "markdown link file finder copy path", "copy-files-as-markdown-links", nullptr, pickerVisible, registryExecuted, repeatAction, "link.badge.plus"},
        {ID::captureScreenRegionAndTranslate, "Screenshot Translate", "screenshot translate jietu fanyi", "capture-screen-region-translate", nullptr, longRunning, registryExecuted, repeatAction, "translate"},
        {ID::openTranslator, "Translator", "translator fanyi shuanglan two pane", "open-translator", "t", seeded | pickerVisible, appWindow, toggleWindow, "translate"},
        {ID::windowLeftHalf, "Window: Left Half", "window left half chuangkou zuo 左半屏", "window-left-half", nullptr, pickerVisible, appWindow, repeatAction, "rectangle.lefthalf.filled"},
        {ID::windowRightHalf, "Window: Right Half", "window right half chuangkou you 右半屏", "window-right-half", nullptr, pickerVisible, appWindow, repeatAction, "rectangle.righthalf.filled"},
        {ID::windowMaximize, "Window: Maximize", "window maximize full chuangkou quanping 全屏 最大化", "window-maximize", nullptr, pickerVisible, appWindow, repeatAction, "macwindow"},
        {ID::windowCenter, "Window: Center", "window center chuangkou juzhong 居中", "window-center", nullptr, pickerVisible, appWindow, repeatAction, "rectangle.center.inset.filled"},
        {ID::toggleKeepAwake, "Keep Awake", "keep awake caffeinate fangxiumian 防休眠 常亮", "toggle-keep-awake", nullptr, pickerVisible, appWindow, repeatAction, "cup.and.saucer"},
        {ID::toggleDesktopIcons, "Hide Desktop Files", "desktop icons hide zhuomian yincang 隐藏桌面", "toggle-desktop-icons", nullptr, pickerVisible, appWindow, repeatAction, "desktopcomputer"},
        {ID::openExpiryDashboard, "Expiry Tracker", "expiry expire renew subscription vip 到期 续费 订阅 会员 域名 服务器 daoqi", "open-expiry-dashboard", "e", seeded | pickerVisible, appWindow, toggleWindow, "hourglass"},
    };
    // clang-format on
    QList<BuiltInActionDescriptor> table;
    table.reserve(std::size(rows));
    for (const Row& row : rows) {
        // The designated initialisers must follow the member order of BuiltInActionDescriptor, and
        // a member left out would silently take its default. The literals go through fromUtf8()
        // because the trigger words contain Chinese text that a Latin-1 reading would garble. A
        // null seedDirectKey becomes nullopt rather than an empty string, so a row without a key
        // stays distinct from one that has a key.
        table.append({
            .id = row.id,
            .title = QString::fromUtf8(row.title),
            .subtitle = QStringLiteral("Local action"),
            .trigger = QString::fromUtf8(row.trigger),
            .seedID = QString::fromUtf8(row.seedID),
            .seedDirectKey
            = row.seedDirectKey ? std::optional(QString::fromUtf8(row.seedDirectKey)) : std::nullopt,
            .seedGlobalTrigger = (row.flags & globalTrigger) != 0,
            .isSeeded = (row.flags & seeded) != 0,
            .isPickerVisible = (row.flags & pickerVisible) != 0,
            .kind = row.kind,
            .retriggerBehavior = row.retriggerBehavior,
            .symbolName = QString::fromUtf8(row.symbolName),
            .isLongRunning = (row.flags & longRunning) != 0,
        });
    }
    return table;
}

} // namespace

const QList<BuiltInActionDescriptor>& all()
{
    // The language runs this initialiser once, even when several threads arrive together; the
    // others wait for it. makeTable() must therefore not call all() or descriptor(), as
    // re-entering the initialisation of a local static is undefined behaviour.
    static const QList<BuiltInActionDescriptor> table = makeTable();
    return table;
}

// Looks the id up in an index instead of scanning the table. "pickColor" finds its row, while
// "PickColor" or a seed id such as "pick-color" gives null, so a caller holding text from a
// binding has to check the result before using it.
const BuiltInActionDescriptor* descriptor(const QString& id)
{
    // The index is built from the list that all() owns, never from a copy. That list is const and
    // lives until process exit, so its rows do not move and pointers to them stay usable.
    static const auto descriptorsByID
        = indexRows(all(), [](const BuiltInActionDescriptor& row) { return row.id; });
    return descriptorsByID.value(id, nullptr);
}

// Four members are absent from interactiveOverlayCaptureActionIDs(): the repeat, full-screen,
// delayed and system captures. The other five, namely the plain, recognize, translate, remember
// and window captures, are in both sets. scanQRCodeFromScreenshot is in neither, although its row
// is long-running like theirs.
const QSet<QString>& screenCaptureActionIDs()
{
    namespace ID = BuiltInActionID;
    // Order carries no meaning here, since the ids end up in a hash set. Callers get a reference
    // to the one const set and cannot alter it.
    static const QSet<QString> ids = actionIDSet({
        ID::captureScreenRegion,
        ID::captureScreenRegionAndRecognize,
        ID::captureScreenRegionAndTranslate,
        ID::captureScreenRegionAndRemember,
        ID::recaptureLastScreenRegion,
        ID::captureScreenWindow,
        ID::captureFullScreen,
        ID::captureDelayedScreen,
        ID::captureSystemInteractive,
    });
    return ids;
}

// Holds the ellipse, square, 16:9 and 4:3 captures where screenCaptureActionIDs() has its own
// four. captureScreenSquare is thus found here but not there, and captureFullScreen the other way
// round. Neither set contains the other, so membership in one must not be used to infer membership
// in the other, and a new capture has to be considered for each separately.
const QSet<QString>& interactiveOverlayCaptureActionIDs()
{
    namespace ID = BuiltInActionID;
    static const QSet<QString> ids = actionIDSet({
        ID::captureScreenRegion,
        ID::captureScreenRegionAndRecognize,
        ID::captureScreenRegionAndTranslate,
        ID::captureScreenRegionAndRemember,
        ID::captureScreenWindow,
        ID::captureScreenEllipse,
        ID::captureScreenSquare,
        ID::captureScreenAspect16x9,
        ID::captureScreenAspect4x3,
    });
    return ids;
}

} // namespace quorvel::BuiltInActions

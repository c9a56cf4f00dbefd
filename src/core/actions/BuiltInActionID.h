/*
 * Declares one string constant per built-in action and two helpers that turn groups of them into
 * Qt containers. A macro produces each constant from a single spelling, so the C++ name and its
 * text cannot drift apart. The action table uses the constants as row ids, and the helpers convert
 * such constants to QString for lists and sets.
 */
#pragma once

#include <QLatin1StringView>
#include <QSet>
#include <QStringList>

#include <initializer_list>

namespace quorvel {

// The identifiers of the built-in actions. Each value is its own member name, so a binding's
// `target` and the code that names an action agree character for character. These are targets,
// never binding ids: the kebab-case ids of seeded bindings are a different set.
namespace BuiltInActionID {

// The # operator turns the argument into a literal, so pickColor becomes a constant named
// pickColor holding "pickColor". Renaming a constant therefore changes its text as well, and a
// binding target with the old spelling no longer matches. The inline keyword lets every source
// file that includes this header share one definition.
#define QUORVEL_BUILT_IN_ACTION_ID(name)                                                                     \
    inline constexpr QLatin1StringView name                                                                  \
    {                                                                                                        \
#name                                                                                                \
    }

// The order of these lines has no effect, as the action table sets its own. A new constant also
// needs a row there, or BuiltInActions::descriptor() returns null for it.
QUORVEL_BUILT_IN_ACTION_ID(cleanClipboardText);
QUORVEL_BUILT_IN_ACTION_ID(redactClipboardText);
QUORVEL_BUILT_IN_ACTION_ID(openClipboardHistory);
QUORVEL_BUILT_IN_ACTION_ID(openCalendar);
QUORVEL_BUILT_IN_ACTION_ID(openMarkdown);
QUORVEL_BUILT_IN_ACTION_ID(openCalculator);
QUORVEL_BUILT_IN_ACTION_ID(openSettings);
QUORVEL_BUILT_IN_ACTION_ID(openCaptureMode);
QUORVEL_BUILT_IN_ACTION_ID(pickColor);
QUORVEL_BUILT_IN_ACTION_ID(ocrClipboardImage);
QUORVEL_BUILT_IN_ACTION_ID(translateClipboardText);
QUORVEL_BUILT_IN_ACTION_ID(captureScreenRegionAndRecognize);
QUORVEL_BUILT_IN_ACTION_ID(captureScreenRegion);
QUORVEL_BUILT_IN_ACTION_ID(captureScreenEllipse);
QUORVEL_BUILT_IN_ACTION_ID(captureScreenSquare);
QUORVEL_BUILT_IN_ACTION_ID(captureScreenAspect16x9);
QUORVEL_BUILT_IN_ACTION_ID(captureScreenAspect4x3);
QUORVEL_BUILT_IN_ACTION_ID(captureScreenWindow);
QUORVEL_BUILT_IN_ACTION_ID(captureFullScreen);
QUORVEL_BUILT_IN_ACTION_ID(captureDelayedScreen);
QUORVEL_BUILT_IN_ACTION_ID(captureSystemInteractive);
QUORVEL_BUILT_IN_ACTION_ID(captureScreenRegionAndRemember);
QUORVEL_BUILT_IN_ACTION_ID(recaptureLastScreenRegion);
QUORVEL_BUILT_IN_ACTION_ID(scanQRCodeFromScreenshot);
QUORVEL_BUILT_IN_ACTION_ID(pinLastScreenshot);
QUORVEL_BUILT_IN_ACTION_ID(annotateLastScreenshot);
QUORVEL_BUILT_IN_ACTION_ID(openAnnotationLibrary);
QUORVEL_BUILT_IN_ACTION_ID(togglePinnedScreenshots);
QUORVEL_BUILT_IN_ACTION_ID(startScreenRecording);
QUORVEL_BUILT_IN_ACTION_ID(startRegionScreenRecording);
QUORVEL_BUILT_IN_ACTION_ID(pauseScreenRecording);
QUORVEL_BUILT_IN_ACTION_ID(stopScreenRecording);
QUORVEL_BUILT_IN_ACTION_ID(uppercaseClipboardText);
QUORVEL_BUILT_IN_ACTION_ID(lowercaseClipboardText);
QUORVEL_BUILT_IN_ACTION_ID(titleCaseClipboardText);
QUORVEL_BUILT_IN_ACTION_ID(sortClipboardLines);
QUORVEL_BUILT_IN_ACTION_ID(urlEncodeClipboardText);
QUORVEL_BUILT_IN_ACTION_ID(urlDecodeClipboardText);
QUORVEL_BUILT_IN_ACTION_ID(prettyPrintJSONClipboard);
QUORVEL_BUILT_IN_ACTION_ID(minifyJSONClipboard);
QUORVEL_BUILT_IN_ACTION_ID(copyFilesAsMarkdownLinks);
QUORVEL_BUILT_IN_ACTION_ID(captureScreenRegionAndTranslate);
QUORVEL_BUILT_IN_ACTION_ID(openTranslator);
QUORVEL_BUILT_IN_ACTION_ID(windowLeftHalf);
QUORVEL_BUILT_IN_ACTION_ID(windowRightHalf);
QUORVEL_BUILT_IN_ACTION_ID(windowMaximize);
QUORVEL_BUILT_IN_ACTION_ID(windowCenter);
QUORVEL_BUILT_IN_ACTION_ID(toggleKeepAwake);
QUORVEL_BUILT_IN_ACTION_ID(toggleDesktopIcons);
QUORVEL_BUILT_IN_ACTION_ID(openExpiryDashboard);

#undef QUORVEL_BUILT_IN_ACTION_ID

} // namespace BuiltInActionID

// Ids as strings, in the given order; for the fixed id lists and sets of the tables.
inline QStringList actionIDList(std::initializer_list<QLatin1StringView> ids)
{
    QStringList list;
    list.reserve(qsizetype(ids.size()));
    for (const QLatin1StringView id : ids)
        list.append(id);
    return list;
}

// Goes through a named list because the range constructor needs both iterators from the same
// container; two separate actionIDList() calls would give iterators into different lists. A
// repeated id collapses to one member, and the given order is lost.
inline QSet<QString> actionIDSet(std::initializer_list<QLatin1StringView> ids)
{
    const QStringList list = actionIDList(ids);
    return QSet<QString>(list.begin(), list.end());
}

} // namespace quorvel

/*
 * Answers from fixed id sets and localized texts whether focus goes back after a run, which status
 * text to show, and whether a result's detail means focus should stay. returnsFocus() picks an id
 * set by the source of the run, statusKey() tests the built-in's id from specific to general, and
 * isNonRestoringDetail() compares finished text, not ids.
 */
#include "core/triggers/BindingRunPolicy.h"

#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"
#include "core/actions/EnumCases.h"
#include "core/l10n/L10n.h"
#include "core/l10n/ResolvedAppLanguage.h"

namespace quorvel::BindingRunPolicy {
namespace {

const QSet<QString>& panelFocusReturningIDs()
{
    namespace ID = BuiltInActionID;
    static const QSet<QString> ids = actionIDSet({
        ID::ocrClipboardImage,
        ID::captureScreenRegion,
        ID::captureScreenEllipse,
        ID::captureScreenSquare,
        ID::captureScreenAspect16x9,
        ID::captureScreenAspect4x3,
        ID::captureScreenRegionAndRecognize,
        ID::captureScreenRegionAndRemember,
        ID::captureScreenWindow,
        ID::captureFullScreen,
        ID::captureDelayedScreen,
        ID::captureSystemInteractive,
        ID::recaptureLastScreenRegion,
        ID::scanQRCodeFromScreenshot,
    });
    return ids;
}

const QSet<QString>& outsideFocusReturningIDs()
{
    namespace ID = BuiltInActionID;
    // This set follows screenCaptureActionIDs() by itself, whereas the panel's set is written out,
    // so a new capture action has to be added there by hand.
    static const QSet<QString> ids = BuiltInActions::screenCaptureActionIDs()
        + actionIDSet({ ID::ocrClipboardImage, ID::translateClipboardText, ID::scanQRCodeFromScreenshot });
    return ids;
}

bool isTextOfKey(const QString& detail, L10nKey key)
{
    // The detail arrives as text already put into some language, so each language is tried; the
    // match is exact, and a detail with anything added to it does not count.
    for (const ResolvedAppLanguage language : allCases<ResolvedAppLanguage>()) {
        if (detail == L10n::string(key, language))
            return true;
    }
    return false;
}

} // namespace

bool returnsFocus(const ActionBinding& binding, PanelActionSource source)
{
    // Checked first because the target of another kind of binding is not a built-in id, even if
    // its text happens to equal one.
    if (binding.kind != ActionBindingKind::builtInAction)
        return false;
    const QSet<QString>& ids
        = source == PanelActionSource::panel ? panelFocusReturningIDs() : outsideFocusReturningIDs();
    return ids.contains(binding.target);
}

L10nKey statusKey(const ActionBinding& binding, bool refused)
{
    if (binding.kind != ActionBindingKind::builtInAction)
        return refused ? L10nKey::panelStillRunning : L10nKey::panelWorkingRunning;
    if (binding.target == BuiltInActionID::scanQRCodeFromScreenshot)
        return refused ? L10nKey::panelStillScanning : L10nKey::panelWorkingScanningQR;
    if (binding.target == BuiltInActionID::translateClipboardText)
        return refused ? L10nKey::panelStillTranslating : L10nKey::panelWorkingTranslating;
    if (BuiltInActions::screenCaptureActionIDs().contains(binding.target))
        return refused ? L10nKey::panelStillCapturing : L10nKey::panelWorkingCapturing;
    // Every built-in not caught above ends here, so a new one that does not recognize text needs
    // its own branch.
    return refused ? L10nKey::panelStillRecognizing : L10nKey::panelWorkingRecognizing;
}

bool isNonRestoringDetail(const QString& detail)
{
    return isTextOfKey(detail, L10nKey::panelOpenedAnnotation)
        || isTextOfKey(detail, L10nKey::actionDetailChooseWhereToSaveScreenshot);
}

} // namespace quorvel::BindingRunPolicy

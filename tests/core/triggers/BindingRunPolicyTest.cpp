/*
 * Pins the run policy with tables of bindings and expected answers. The focus table puts each
 * binding to returnsFocus twice, once per action source, and the status table reads statusKey with
 * its flag off and then on. The last test hands localized texts to isNonRestoringDetail. The
 * tables set built-in actions against applications, because the policy has to look at the kind of
 * a binding as well as at its target text.
 */
#include "core/triggers/BindingRunPolicy.h"

#include "core/l10n/L10n.h"

#include "TriggerTestBindings.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::binding;
using quorvel::test::builtIn;

namespace {

// The same text is passed for both arguments, since these tests depend on which action runs and
// not on which binding holds it.
ActionBinding action(const char* actionID)
{
    return builtIn(QString::fromLatin1(actionID), QString::fromLatin1(actionID));
}

// An application whose path spells an action id: the id decides only for built-ins.
ActionBinding lookalike(const char* actionID)
{
    // Only the target is replaced and the kind stays as binding() made it, so a policy that
    // compared target text alone would fail the lookalike rows.
    ActionBinding made = binding(QStringLiteral("lookalike"));
    made.target = QString::fromLatin1(actionID);
    return made;
}

} // namespace

TEST(BindingRunPolicy, EachSourceReturnsTheFocusAfterItsOwnBuiltIns)
{
    // The two flags are independent and all four combinations occur: a region capture is
    // true/true, an ellipse true/false, a clipboard translation false/true and a clipboard cleanup
    // false/false.
    const struct {
        ActionBinding binding;
        bool fromPanel;
        bool fromOutside;
    } cases[] = {
        { action("ocrClipboardImage"), true, true },
        { action("scanQRCodeFromScreenshot"), true, true },
        { action("captureScreenRegion"), true, true },
        { action("captureScreenRegionAndRecognize"), true, true },
        { action("captureScreenRegionAndRemember"), true, true },
        { action("captureScreenWindow"), true, true },
        { action("captureFullScreen"), true, true },
        { action("captureDelayedScreen"), true, true },
        { action("captureSystemInteractive"), true, true },
        { action("recaptureLastScreenRegion"), true, true },
        // The shaped captures only from the panel.
        { action("captureScreenEllipse"), true, false },
        { action("captureScreenSquare"), true, false },
        { action("captureScreenAspect16x9"), true, false },
        { action("captureScreenAspect4x3"), true, false },
        // The translations only from outside.
        { action("translateClipboardText"), false, true },
        { action("captureScreenRegionAndTranslate"), false, true },
        { action("cleanClipboardText"), false, false },
        { action("openCaptureMode"), false, false },
        { binding(QStringLiteral("app")), false, false },
        { lookalike("ocrClipboardImage"), false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BindingRunPolicy::returnsFocus(c.binding, PanelActionSource::panel), c.fromPanel)
            << c.binding.target.toStdString();
        EXPECT_EQ(BindingRunPolicy::returnsFocus(c.binding, PanelActionSource::outsidePanel), c.fromOutside)
            << c.binding.target.toStdString();
    }
}

TEST(BindingRunPolicy, StatusNamesWhatRunsOrStillRuns)
{
    // An action that captures first reports capturing even if it goes on to translate:
    // captureScreenRegionAndTranslate gets the capturing pair, while translateClipboardText gets
    // the translating pair. Applications fall back to the general running pair.
    const struct {
        ActionBinding binding;
        L10nKey working;
        L10nKey still;
    } cases[] = {
        { binding(QStringLiteral("app")), L10nKey::panelWorkingRunning, L10nKey::panelStillRunning },
        { lookalike("translateClipboardText"), L10nKey::panelWorkingRunning, L10nKey::panelStillRunning },
        { action("scanQRCodeFromScreenshot"), L10nKey::panelWorkingScanningQR, L10nKey::panelStillScanning },
        { action("translateClipboardText"), L10nKey::panelWorkingTranslating,
            L10nKey::panelStillTranslating },
        { action("captureFullScreen"), L10nKey::panelWorkingCapturing, L10nKey::panelStillCapturing },
        { action("captureScreenRegionAndTranslate"), L10nKey::panelWorkingCapturing,
            L10nKey::panelStillCapturing },
        { action("ocrClipboardImage"), L10nKey::panelWorkingRecognizing, L10nKey::panelStillRecognizing },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BindingRunPolicy::statusKey(c.binding, false), c.working) << c.binding.target.toStdString();
        EXPECT_EQ(BindingRunPolicy::statusKey(c.binding, true), c.still) << c.binding.target.toStdString();
    }
}

TEST(BindingRunPolicy, OurOwnWindowsKeepTheFocusInEveryLanguage)
{
    // The policy is given finished text and not its key, so a match that worked in one language
    // alone would break the others. Looping over the enum's cases brings a newly added language
    // under test.
    for (const ResolvedAppLanguage language : allCases<ResolvedAppLanguage>()) {
        EXPECT_TRUE(
            BindingRunPolicy::isNonRestoringDetail(L10n::string(L10nKey::panelOpenedAnnotation, language)));
        EXPECT_TRUE(BindingRunPolicy::isNonRestoringDetail(
            L10n::string(L10nKey::actionDetailChooseWhereToSaveScreenshot, language)));
    }
    // Ordinary progress text and a null string must both answer false.
    EXPECT_FALSE(BindingRunPolicy::isNonRestoringDetail(
        L10n::string(L10nKey::panelWorkingCapturing, ResolvedAppLanguage::english)));
    EXPECT_FALSE(BindingRunPolicy::isNonRestoringDetail(QString()));
}

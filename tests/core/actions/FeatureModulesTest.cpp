/*
 * Checks how feature modules own built-in actions and how switching modules off decides what the
 * user still sees. The tests read the module catalogue, build states from sets of disabled
 * modules, and pass those states to the queries that filter descriptors and bindings. One rule
 * runs through them: an action is hidden as soon as one of its owning modules is off, and an id
 * without an owner stays visible. The launcherCore module is required, so no route into a state
 * may leave it disabled.
 */
#include "core/actions/FeatureModules.h"
#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Goes through the set constructor, so the rule that drops the required module applies here as it
// does to stored values.
FeatureModuleState disabling(std::initializer_list<FeatureModuleID> ids)
{
    return FeatureModuleState(QSet<FeatureModuleID>(ids));
}

// Id, title and target share one text, so two bindings made for the same target differ in kind
// alone. The filtering tests rely on that to show that kind decides.
ActionBinding binding(ActionBindingKind kind, const QString& target)
{
    ActionBinding made;
    made.id = target;
    made.title = target;
    made.kind = kind;
    made.target = target;
    return made;
}

// Keeps the order of the descriptors, so comparing two of these lists checks order as well as
// content.
QStringList ids(const QList<BuiltInActionDescriptor>& descriptors)
{
    QStringList list;
    for (const BuiltInActionDescriptor& descriptor : descriptors)
        list.append(descriptor.id);
    return list;
}

} // namespace

TEST(FeatureModules, CatalogueCoversEveryActionOnce)
{
    const QList<FeatureModuleDescriptor>& all = FeatureModules::all();
    // Stops the test on a mismatch, because the positional at(4) and at(5) further down need a
    // list of the full length.
    ASSERT_EQ(all.size(), 15);
    EXPECT_EQ(allCases<FeatureModuleID>().size(), 15u);

    QList<FeatureModuleID> displayOrder;
    for (const FeatureModuleDescriptor& module : all) {
        displayOrder.append(module.id);
        // Compares addresses, not values: descriptor() has to point into the very list that all()
        // refers to, so that list must stay in place between calls.
        EXPECT_EQ(FeatureModules::descriptor(module.id), &module);
        EXPECT_EQ(module.isRequired, module.id == FeatureModuleID::launcherCore);
        EXPECT_EQ(module.isToggleable(), !module.isRequired);
        // A locked reason exists exactly for the module that cannot be toggled. A toggleable
        // module with a reason fails here just as a required one without it does.
        EXPECT_EQ(module.lockedReason.has_value(), module.isRequired);
        EXPECT_FALSE(module.title.isEmpty() || module.summary.isEmpty());
    }
    EXPECT_EQ(displayOrder.at(4), FeatureModuleID::calculator);
    EXPECT_EQ(displayOrder.at(5), FeatureModuleID::markdown);
    EXPECT_EQ(displayOrder.last(), FeatureModuleID::quotaMonitor);

    int shared = 0;
    for (const BuiltInActionDescriptor& action : BuiltInActions::all()) {
        const qsizetype owners = FeatureModules::modules(action.id).size();
        EXPECT_GE(owners, 1) << action.id.toStdString();
        // The comparison adds 1 for an action with several owners and 0 otherwise, so this counts
        // shared actions, not owners. An action with three owners still adds 1.
        shared += owners > 1;
    }
    EXPECT_EQ(shared, 2);
    // These two modules exist in the catalogue without owning actions, so switching them off must
    // leave the list of built-in actions unchanged.
    EXPECT_TRUE(FeatureModules::descriptor(FeatureModuleID::hardwareMonitor)->actionIDs.isEmpty());
    EXPECT_TRUE(FeatureModules::descriptor(FeatureModuleID::quotaMonitor)->actionIDs.isEmpty());
}

TEST(FeatureModules, SharedActionsListModulesInDeclarationOrder)
{
    QList<FeatureModuleID> owners;
    for (const FeatureModuleDescriptor& module :
        FeatureModules::modules(BuiltInActionID::captureScreenRegionAndTranslate))
        owners.append(module.id);
    // List equality is ordered, so the owners must come back in this sequence and not merely be
    // the right three.
    EXPECT_EQ(owners,
        (QList<FeatureModuleID> {
            FeatureModuleID::screenshot, FeatureModuleID::ocr, FeatureModuleID::translation }));
    // An id that matches no action gives an empty list, not an error. Callers treat that as having
    // no owner that could be off.
    EXPECT_TRUE(FeatureModules::modules(QStringLiteral("notAnAction")).isEmpty());
    EXPECT_TRUE(FeatureModules::modules(QStringLiteral("OCRClipboardImage")).isEmpty());
}

TEST(FeatureModuleState, ParsingRawValuesIsExactAndDropsTheRequiredModule)
{
    // Of these eight values only "ocr" survives. The required module is dropped, the repeated
    // "ocr" collapses in the set, and the rest match no stored name because case, spaces and
    // hyphens are compared as they stand.
    const FeatureModuleState state = FeatureModuleState::fromDisabledRawValues(
        { "launcherCore", "QuotaMonitor", "ocr", "ocr", "ocrr", " ocr", "", "screen-recording" });
    EXPECT_EQ(state.disabledModuleIDs(), QSet<FeatureModuleID> { FeatureModuleID::ocr });
    EXPECT_EQ(state.disabledRawValues(), QStringList { "ocr" });

    EXPECT_EQ(FeatureModuleState::fromDisabledRawValues({}), FeatureModuleState::allEnabled());
    // The defaults are not the empty list: they switch quotaMonitor off, while an empty list means
    // that everything is on. A caller must therefore keep "nothing stored" apart from "stored as
    // empty".
    EXPECT_EQ(FeatureModuleState::fromDisabledRawValues(FeatureModules::defaultDisabledRawValues()),
        disabling({ FeatureModuleID::quotaMonitor }));
    // A QSet has no dependable iteration order, so the raw values are sorted by name to give the
    // same output for the same state.
    EXPECT_EQ(
        disabling({ FeatureModuleID::screenshot, FeatureModuleID::calendar, FeatureModuleID::quotaMonitor })
            .disabledRawValues(),
        (QStringList { "calendar", "quotaMonitor", "screenshot" }));
    // The stored name of every module must parse back to the same module, or a disabled module
    // would come back enabled after being saved and read.
    for (const FeatureModuleID id : allCases<FeatureModuleID>())
        EXPECT_EQ(fromStoredName<FeatureModuleID>(storedName(id)), id);
}

TEST(FeatureModuleState, TheRequiredModuleCannotBeSwitchedOff)
{
    constexpr auto every = allCases<FeatureModuleID>();
    // Every module goes in, 15 in all, and 14 remain disabled, because the constructor removes
    // launcherCore.
    const FeatureModuleState all(QSet<FeatureModuleID>(every.begin(), every.end()));
    EXPECT_EQ(all.disabledModuleIDs().size(), 14);
    EXPECT_TRUE(all.isEnabled(FeatureModuleID::launcherCore));
    // The same rule has to hold on the second route, where a single module is changed on an
    // existing state.
    EXPECT_FALSE(FeatureModuleState()
                     .setting(FeatureModuleID::launcherCore, false)
                     .disabledModuleIDs()
                     .contains(FeatureModuleID::launcherCore));
    // Still enabled with every optional module off, so none of those modules may own this action.
    EXPECT_TRUE(all.isBuiltInActionEnabled(BuiltInActionID::openSettings));
}

TEST(FeatureModuleState, SettingReturnsANewState)
{
    const FeatureModuleState start = disabling({ FeatureModuleID::ocr });
    // Enabling a module that is already on gives an equal state, so callers need not check first.
    EXPECT_EQ(start.setting(FeatureModuleID::calendar, true), start);
    EXPECT_EQ(start.setting(FeatureModuleID::ocr, true), FeatureModuleState::allEnabled());
    EXPECT_EQ(start.setting(FeatureModuleID::calendar, false),
        disabling({ FeatureModuleID::ocr, FeatureModuleID::calendar }));
    // Compared again at the end because the calls above must have worked on copies.
    EXPECT_EQ(start, disabling({ FeatureModuleID::ocr }));
}

TEST(FeatureModuleState, AnActionIsHiddenWhenAnyOwningModuleIsOff)
{
    const FeatureModuleState ocrOff = disabling({ FeatureModuleID::ocr });
    EXPECT_FALSE(ocrOff.isBuiltInActionEnabled(BuiltInActionID::ocrClipboardImage));
    // One disabled owner is enough. The translate action is hidden by ocr alone, although its
    // screenshot and translation modules are still on.
    EXPECT_FALSE(ocrOff.isBuiltInActionEnabled(BuiltInActionID::captureScreenRegionAndRecognize));
    EXPECT_FALSE(ocrOff.isBuiltInActionEnabled(BuiltInActionID::captureScreenRegionAndTranslate));
    EXPECT_TRUE(ocrOff.isBuiltInActionEnabled(BuiltInActionID::captureScreenRegion));
    // An unknown id has no owners, hence none that is off, and counts as enabled.
    EXPECT_TRUE(ocrOff.isBuiltInActionEnabled(QStringLiteral("notAnAction")));
    // Names just the owners that are off, not all three owners of the action.
    EXPECT_EQ(
        ocrOff.disabledModuleTitles(BuiltInActionID::captureScreenRegionAndTranslate), QStringList { "OCR" });

    // Translation is given first, yet Screenshot is expected first: the titles follow the
    // catalogue's order, not that of the input.
    const FeatureModuleState twoOff
        = disabling({ FeatureModuleID::translation, FeatureModuleID::screenshot });
    EXPECT_EQ(twoOff.disabledModuleTitles(BuiltInActionID::captureScreenRegionAndTranslate),
        (QStringList { "Screenshot", "Translation" }));
    EXPECT_TRUE(twoOff.disabledModuleTitles(BuiltInActionID::openCalendar).isEmpty());
}

TEST(FeatureModules, VisibleDescriptorsFollowTheState)
{
    EXPECT_EQ(
        FeatureModules::visibleBuiltInDescriptors(FeatureModuleState::allEnabled()), BuiltInActions::all());
    EXPECT_EQ(FeatureModules::visibleBuiltInDescriptors(
                  disabling({ FeatureModuleID::quotaMonitor, FeatureModuleID::hardwareMonitor })),
        BuiltInActions::all());

    // Built by removing entries from the full list, so the remaining actions must keep their
    // original order.
    QStringList expected = ids(BuiltInActions::all());
    for (const QLatin1StringView gone :
        { BuiltInActionID::startScreenRecording, BuiltInActionID::startRegionScreenRecording,
            BuiltInActionID::pauseScreenRecording, BuiltInActionID::stopScreenRecording })
        expected.removeOne(gone);
    EXPECT_EQ(ids(FeatureModules::visibleBuiltInDescriptors(disabling({ FeatureModuleID::screenRecording }))),
        expected);
}

TEST(FeatureModules, VisibleBindingsDropOnlyDisabledBuiltIns)
{
    const ActionBinding app
        = binding(ActionBindingKind::app, QStringLiteral("/usr/share/applications/a.desktop"));
    const ActionBinding history
        = binding(ActionBindingKind::builtInAction, BuiltInActionID::openClipboardHistory);
    // A url binding that happens to carry an action id is still a url.
    const ActionBinding url = binding(ActionBindingKind::url, BuiltInActionID::openClipboardHistory);
    // Matches no known action and so must stay visible, like the unknown id in the state test.
    const ActionBinding unknown = binding(ActionBindingKind::builtInAction, QStringLiteral("retiredAction"));
    const FeatureModuleState state = disabling({ FeatureModuleID::clipboardHistory });

    // The survivors keep their input order. Only the history binding goes, being both a built-in
    // action and owned by the disabled module.
    EXPECT_EQ(FeatureModules::visibleBindings({ app, history, url, unknown }, state),
        (QList<ActionBinding> { app, url, unknown }));
    // A message appears exactly where the binding is hidden by its module. The url with the same
    // target gets none, since its kind is looked at first.
    EXPECT_EQ(FeatureModules::disabledMessage(history, state), QStringLiteral("模块已关闭"));
    EXPECT_EQ(FeatureModules::disabledMessage(app, state), std::nullopt);
    EXPECT_EQ(FeatureModules::disabledMessage(url, state), std::nullopt);
    EXPECT_EQ(FeatureModules::disabledMessage(history, FeatureModuleState::allEnabled()), std::nullopt);
}

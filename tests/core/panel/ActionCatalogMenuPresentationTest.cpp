/*
 * Checks how the action catalogue is turned into menu sections for a surface, and how a chosen
 * menu item is turned back into an action or a clear request. The helpers fix the surface to the
 * binding picker and the language to English unless a test says otherwise, so a test names just
 * what it varies. Building is tested for order, titles, bindings and the modules switched off;
 * choosing is tested with hand-made items, since selection() judges an item against the surface
 * and module state it is given, not against a menu built before. The expected titles and counts
 * come from the real catalogue and have to change with it.
 */
#include "core/panel/ActionCatalogMenuPresentation.h"

#include "core/actions/ActionCatalog.h"
#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using Sections = QList<ActionCatalogMenuSectionPresentation>;

// An empty state means that no module is switched off. The language is passed on explicitly, so
// the result does not depend on the current one.
Sections pickerSections(const FeatureModuleState& state = {}, bool includesDisabled = false,
    ResolvedAppLanguage language = ResolvedAppLanguage::english)
{
    return ActionCatalogMenuPresentation::sections(
        ActionCatalogSurface::bindingPicker, state, includesDisabled, language);
}

QStringList sectionTitles(const Sections& sections)
{
    QStringList titles;
    for (const ActionCatalogMenuSectionPresentation& section : sections)
        titles.append(section.title);
    return titles;
}

QStringList itemTitles(const ActionCatalogMenuSectionPresentation& section)
{
    QStringList titles;
    for (const ActionCatalogMenuItemPresentation& item : section.items)
        titles.append(item.title);
    return titles;
}

// The result points into the given list, so the list has to be a named variable that outlives it;
// a temporary would leave the pointer dangling. The tests dereference it directly, which needs a
// category that has a section.
const ActionCatalogMenuSectionPresentation* sectionOf(
    const Sections& sections, ActionCatalogCategory category)
{
    for (const ActionCatalogMenuSectionPresentation& section : sections) {
        if (section.category == category)
            return &section;
    }
    return nullptr;
}

// The ids are the modules switched off, not those left on: passing them all leaves the menu
// without a section.
FeatureModuleState withoutModules(std::initializer_list<FeatureModuleID> ids)
{
    return FeatureModuleState(QSet<FeatureModuleID>(ids));
}

// A usable item whose tag is 0 and whose represented object is the action's id. Tests change one
// field of it to get an item that must be refused.
ActionCatalogMenuChoice actionItem(const QString& id)
{
    return { .isEnabled = true, .isSectionHeaderOrSeparator = false, .tag = 0, .representedObject = id };
}

// The defaults are the most permissive: no module off and clearing allowed. An expected refusal
// therefore comes from the item itself or from the argument a test passes.
std::optional<ActionCatalogMenuSelection> select(const std::optional<ActionCatalogMenuChoice>& item,
    ActionCatalogSurface surface = ActionCatalogSurface::bindingPicker, const FeatureModuleState& state = {},
    bool allowsClear = true)
{
    return ActionCatalogMenuPresentation::selection(item, surface, state, allowsClear);
}

} // namespace

TEST(ActionCatalogMenuPresentation, SectionsFollowTheCategoriesWithTheirTitlesInBothLanguages)
{
    // The whole list is compared, so a section added, dropped or moved fails here too.
    EXPECT_EQ(sectionTitles(pickerSections()),
        QStringList({ "Capture & Recording", "Clipboard & Text", "Windows & System", "Tools" }));
    EXPECT_EQ(sectionTitles(pickerSections({}, false, ResolvedAppLanguage::simplifiedChinese)),
        QStringList({ "截图与录屏", "剪贴板与文本", "窗口与系统", "工具" }));
    for (const ActionCatalogMenuSectionPresentation& section : pickerSections())
        EXPECT_FALSE(section.items.isEmpty()) << qPrintable(section.title);
}

TEST(ActionCatalogMenuPresentation, ItemsAreSortedByLocalizedTitleInTheInterfaceLanguage)
{
    const Sections english = pickerSections();
    EXPECT_EQ(itemTitles(*sectionOf(english, ActionCatalogCategory::tools)),
        QStringList({ "Calculator", "Calendar", "Expiry Tracker", "Markdown Editor", "Translator" }));
    // Chinese titles follow their pinyin: dao, fan, ji, ri; Latin letters after Han.
    const Sections chinese = pickerSections({}, false, ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(itemTitles(*sectionOf(chinese, ActionCatalogCategory::tools)),
        QStringList({ "到期追踪", "翻译窗口", "计算器", "日历", "Markdown 编辑器" }));
    // The same order by pinyin, traced: chuang comes before fang and yin, and among the four
    // window titles, which share their beginning, ju, you, zui and zuo decide.
    EXPECT_EQ(itemTitles(*sectionOf(chinese, ActionCatalogCategory::windowSystem)),
        QStringList(
            { "窗口:居中", "窗口:右半屏", "窗口:最大化", "窗口:左半屏", "防休眠开关", "隐藏桌面文件" }));
}

TEST(ActionCatalogMenuPresentation, ItemsCarryTheUnboundBindingOfTheirAction)
{
    const Sections sections = pickerSections();
    // A reference into the list, which therefore has to stay alive in its own variable. Calculator
    // is first because the English titles are sorted.
    const ActionCatalogMenuItemPresentation& calculator
        = sectionOf(sections, ActionCatalogCategory::tools)->items.first();
    EXPECT_EQ(calculator.entry.id(), QStringLiteral("openCalculator"));
    EXPECT_TRUE(calculator.isEnabled);
    const ActionBinding& binding = calculator.binding;
    // The binding takes its id from the descriptor's seed, while its target is the catalogue id
    // that selection() also reads from a menu item.
    EXPECT_EQ(binding.id, calculator.entry.descriptor.seedID);
    EXPECT_EQ(binding.kind, ActionBindingKind::builtInAction);
    EXPECT_EQ(binding.target, QStringLiteral("openCalculator"));
    EXPECT_EQ(binding.title, calculator.entry.descriptor.title);
    EXPECT_EQ(binding.trigger, calculator.entry.descriptor.trigger);
    // Unbound means that none of the four ways to trigger it is set; the item offers an action and
    // claims no key.
    EXPECT_FALSE(
        binding.directKey || binding.globalTrigger || binding.doubleTapModifier || binding.shellMode);
}

TEST(ActionCatalogMenuPresentation, OnlyActionsOfferedOnTheSurfaceAreListed)
{
    QStringList favourites;
    for (const auto& section : ActionCatalogMenuPresentation::sections(
             ActionCatalogSurface::menuBarFavorite, {}, false, ResolvedAppLanguage::english)) {
        for (const ActionCatalogMenuItemPresentation& item : section.items) {
            EXPECT_TRUE(item.entry.surfaces.contains(ActionCatalogSurface::menuBarFavorite));
            favourites.append(item.entry.id());
        }
    }
    // Pins how many actions the catalogue offers as favourites; adding or removing one there means
    // changing this number.
    EXPECT_EQ(favourites.size(), 10);
    EXPECT_FALSE(favourites.contains(QStringLiteral("windowCenter")));
}

TEST(ActionCatalogMenuPresentation, SwitchingOffEveryModuleOfACategoryRemovesItsSection)
{
    // Both modules have to be off: the capture section stays as long as one of its actions can
    // still be used.
    const FeatureModuleState noCapture
        = withoutModules({ FeatureModuleID::screenshot, FeatureModuleID::screenRecording });
    EXPECT_EQ(sectionTitles(pickerSections(noCapture)),
        QStringList({ "Clipboard & Text", "Windows & System", "Tools" }));

    // Asked to keep them, the actions stay but are marked unusable.
    const Sections kept = pickerSections(noCapture, true);
    // Stops the test here if a section is missing, since first() and last() below need a list that
    // is not empty. First is the capture section, last is Tools, which the two modules do not
    // touch.
    ASSERT_EQ(kept.size(), 4);
    for (const ActionCatalogMenuItemPresentation& item : kept.first().items)
        EXPECT_FALSE(item.isEnabled) << qPrintable(item.title);
    for (const ActionCatalogMenuItemPresentation& item : kept.last().items)
        EXPECT_TRUE(item.isEnabled) << qPrintable(item.title);
}

TEST(ActionCatalogMenuPresentation, AnActionNeedingTwoModulesGoesWhenEitherIsOff)
{
    // Reads the first section, which is the capture one as long as some action in it is left; the
    // plain region capture below keeps it there.
    const auto captureIDs = [](const Sections& sections) {
        QStringList ids;
        for (const ActionCatalogMenuItemPresentation& item : sections.first().items)
            ids.append(item.entry.id());
        return ids;
    };
    const QStringList withoutOCR = captureIDs(pickerSections(withoutModules({ FeatureModuleID::ocr })));
    EXPECT_FALSE(withoutOCR.contains(QStringLiteral("captureScreenRegionAndRecognize")));
    EXPECT_TRUE(withoutOCR.contains(QStringLiteral("captureScreenRegion")));
}

TEST(ActionCatalogMenuPresentation, NoSectionWhenNothingQualifies)
{
    QSet<FeatureModuleID> everything;
    // Goes through the enumeration instead of a written list, so a module added later is switched
    // off here as well.
    for (FeatureModuleID id : allCases<FeatureModuleID>())
        everything.insert(id);
    // The list itself is empty; sections without items are not kept as bare headings.
    EXPECT_TRUE(pickerSections(FeatureModuleState(everything)).isEmpty());
}

TEST(ActionCatalogMenuPresentation, SelectionMapsOnlyUsableItemsToActions)
{
    const std::optional<ActionCatalogMenuSelection> calculator
        = ActionCatalogMenuSelection::action(QStringLiteral("openCalculator"));
    ActionCatalogMenuChoice disabled = actionItem(QStringLiteral("openCalculator"));
    disabled.isEnabled = false;
    // Carries a section's title as its object, as a heading might; the flag marks it as no choice
    // although it is enabled.
    ActionCatalogMenuChoice header = actionItem(QStringLiteral("Tools"));
    header.isSectionHeaderOrSeparator = true;
    // The id is replaced by a number, so this item is enabled and has an object, but not one that
    // can be read as an action id.
    ActionCatalogMenuChoice notText = actionItem({});
    notText.representedObject = 7;

    struct Case {
        const char* name;
        std::optional<ActionCatalogMenuChoice> item;
        std::optional<ActionCatalogMenuSelection> expected;
    };
    // Just the first row gives an action. The last one names an action outside the binding picker,
    // which is the surface select() uses by default.
    const Case cases[] = {
        { "an action", actionItem(QStringLiteral("openCalculator")), calculator },
        { "no item", std::nullopt, std::nullopt },
        { "a disabled item", disabled, std::nullopt },
        { "a section header", header, std::nullopt },
        { "an id that is no text", notText, std::nullopt },
        { "an unknown id", actionItem(QStringLiteral("formatHardDisk")), std::nullopt },
        { "an action not on the surface", actionItem(QStringLiteral("openSettings")), std::nullopt },
    };
    // An expectation, not an assertion, so the remaining rows still run after a failure, and the
    // name tells which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(select(c.item), c.expected) << c.name;

    // A favourite pop-up built before the module was switched off.
    EXPECT_EQ(select(actionItem(QStringLiteral("openCalculator")), ActionCatalogSurface::bindingPicker,
                  withoutModules({ FeatureModuleID::calculator })),
        std::nullopt);
    // Offered in the picker but not among the favourites.
    EXPECT_EQ(select(actionItem(QStringLiteral("windowCenter")), ActionCatalogSurface::menuBarFavorite),
        std::nullopt);
}

TEST(ActionCatalogMenuPresentation, TheClearItemClearsOnlyWhereTheCallerOffersIt)
{
    // The clear item is known by two things together: the special tag and an empty represented
    // object.
    const ActionCatalogMenuChoice none {
        .isEnabled = true, .tag = ActionCatalogMenuPresentation::clearItemTag, .representedObject = {}
    };
    EXPECT_EQ(
        select(none, ActionCatalogSurface::menuBarFavorite, {}, true), ActionCatalogMenuSelection::clear());
    // The same item gives no selection at all when clearing is not allowed, so a caller can tell
    // "nothing chosen" from "clear it".
    EXPECT_EQ(select(none, ActionCatalogSurface::menuBarFavorite, {}, false), std::nullopt);
    // The tag alone does not make an item the clear item when it carries an action.
    ActionCatalogMenuChoice tagged = actionItem(QStringLiteral("openCalendar"));
    // With an id present the action wins over the tag, even though clearing is allowed in the call
    // below.
    tagged.tag = ActionCatalogMenuPresentation::clearItemTag;
    EXPECT_EQ(select(tagged, ActionCatalogSurface::menuBarFavorite, {}, true),
        ActionCatalogMenuSelection::action(QStringLiteral("openCalendar")));
}

TEST(ActionCatalogMenuPresentation, TheDefaultLanguageIsTheCurrentOne)
{
    // The current language is shared by the whole process, so it is set to English again before
    // the comparison. The expected list names its language outright and does not depend on that
    // switch.
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    const Sections chinese
        = ActionCatalogMenuPresentation::sections(ActionCatalogSurface::bindingPicker, {}, false);
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(chinese, pickerSections({}, false, ResolvedAppLanguage::simplifiedChinese));
}

/*
 * Feeds rows of cells and an optional selected key to the key grid editor's widget through update,
 * then reads back what its tiles show: geometry, texts, colours, dots and icons. The rows come
 * from a KeyGridEditor built on a list of bindings, or from cells filled in by hand where a test
 * needs one state in isolation. Clicks travel the other way, as mouse events sent to a tile and
 * observed through the grid's keySelected signal. Language and application font are shared by the
 * whole process, so the tests that change them put them back at their end.
 */
#include "app/editor/KeyGridEditorView.h"
#include "app/editor/EditableKeyTile.h"
#include "app/editor/KeyGridStyle.h"
#include "app/views/ElidingLabel.h"

#include "core/actions/BuiltInActionID.h"
#include "core/actions/FeatureModuleState.h"
#include "core/bindings/SeedBindings.h"
#include "core/editor/KeyGridEditor.h"
#include "core/l10n/L10n.h"
#include "widgets/editor/KeyGridTestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A cell with no binding, chord preview or warning set, so a tile given it shows the look of an
// unbound key. Tests that need one more trait, such as a warning, set it on the result.
KeyGridCell freeCell(const QString& key)
{
    KeyGridCell cell;
    cell.key = key;
    cell.keyName = key.toUpper();
    cell.globalTriggerStatus = KeyGridGlobalTriggerStatus::off();
    return cell;
}

// Read from the widget's own palette rather than written as a constant, so the expected colour
// holds whatever palette the test machine gives the tile.
QColor accentOf(const QWidget& widget)
{
    return widget.palette().color(QPalette::Highlight);
}

} // namespace

TEST(KeyGridEditorView, HasATileForEveryGridKeyLaidOutLikeAKeyboard)
{
    KeyGridEditorView grid;
    EXPECT_EQ(grid.sizeHint(), QSize(739, 269)); // 738.5 points, rounded up to whole pixels
    EXPECT_EQ(grid.tiles().size(), 36);
    struct Case {
        const char* key;
        QPoint origin;
    };
    // Columns step by 71 (a 64 wide tile and a gap of 7) and rows by 69 (62 and 7). The second row
    // starts half a step in, at 35.5, which rounds to 36; its tenth key is at 35.5 + 9 * 71 =
    // 674.5, which rounds to 675 and ends at the full width of 739.
    for (const Case& c : { Case { "1", { 0, 0 } }, Case { "q", { 36, 69 } }, Case { "p", { 675, 69 } },
             Case { "a", { 60, 138 } }, Case { "z", { 96, 207 } }, Case { "m", { 522, 207 } } }) {
        const EditableKeyTile* tile = grid.tile(QString::fromLatin1(c.key));
        ASSERT_NE(tile, nullptr) << c.key;
        EXPECT_EQ(tile->geometry(), QRect(c.origin, QSize(64, 62))) << c.key;
    }
}

TEST(KeyGridEditorView, MarksOnlyTheSelectedKeyComparedExactly)
{
    KeyGridEditorView grid;
    // No bindings at all, yet rows() still describes the keys, and the warning on c comes with
    // them. The expectations below therefore need a case for c even though nothing is bound to it.
    const KeyGridEditor editor({});
    const QColor restingBorder = KeyGridStyle::withAlpha(KeyGridStyle::separator(), 0.55);
    const QColor restingBackground = KeyGridStyle::withAlpha(KeyGridStyle::controlBackground(), 0.55);

    grid.update(editor.rows(), QStringLiteral("q"));
    // Walks the whole grid, not just q, so a selection that leaked onto another tile would fail
    // here, with the key named in the message.
    for (auto tile = grid.tiles().cbegin(); tile != grid.tiles().cend(); ++tile) {
        const bool selected = tile.key() == u"q";
        const bool warned = tile.key() == u"c"; // ^C is the terminal's interrupt
        const QColor border = selected ? accentOf(*tile.value())
            : warned                   ? KeyGridStyle::withAlpha(KeyGridStyle::systemOrange(), 0.9)
                                       : restingBorder;
        EXPECT_EQ(tile.value()->borderColour(), border) << tile.key().toStdString();
        EXPECT_EQ(tile.value()->backgroundColour(),
            selected ? KeyGridStyle::withAlpha(accentOf(*tile.value()), 0.16) : restingBackground);
    }

    // Neither an absent selection nor an upper-case Q matches the key q. Both passes reuse the
    // grid in which q was selected, so they also show that an update takes the earlier highlight
    // away again.
    for (const std::optional<QString>& nothingSelected :
        { std::optional<QString>(), std::optional(QStringLiteral("Q")) }) {
        grid.update(editor.rows(), nothingSelected);
        EXPECT_EQ(grid.tile(QStringLiteral("q"))->borderColour(), restingBorder);
        EXPECT_EQ(grid.tile(QStringLiteral("q"))->backgroundColour(), restingBackground);
    }
}

TEST(KeyGridEditorView, AFreeKeyOffersToBindIt)
{
    KeyGridEditorView grid;
    // One row with one cell is enough: update finds the tile by the cell's key, not by its
    // position in the rows.
    grid.update({ { freeCell(QStringLiteral("q")) } }, std::nullopt);
    const EditableKeyTile& tile = *grid.tile(QStringLiteral("q"));
    EXPECT_EQ(tile.keyText(), QStringLiteral("Q"));
    EXPECT_EQ(tile.titleText(), QStringLiteral("Empty"));
    // The label colours are looked up for a particular widget, so the expectation has to pass the
    // tile under test.
    EXPECT_EQ(tile.titleColour(), KeyGridStyle::tertiaryLabel(&tile));
    EXPECT_FALSE(tile.isIconVisible());
    EXPECT_EQ(tile.toolTip(), QStringLiteral("Bind Q"));
    EXPECT_EQ(tile.statusDotColour(), KeyGridStyle::withAlpha(KeyGridStyle::separator(), 0.8));
    EXPECT_EQ(tile.statusDotToolTip(), QStringLiteral("Runs from the panel only"));
    EXPECT_TRUE(tile.chordText().isEmpty());
}

// Taken together, the cases fix an order for the border: red for an unavailable trigger beats the
// accent of a selected key, which in turn beats the orange of a warning.
TEST(KeyGridEditorView, TheGlobalTriggerStatusColoursTheDotAndAnUnavailableOneTheBorder)
{
    KeyGridEditorView grid;
    ActionBinding binding = builtInBinding(QStringLiteral("x"), BuiltInActionID::openClipboardHistory);
    binding.globalTrigger = true;
    KeyGridCell enabled { .key = QStringLiteral("x"),
        .keyName = QStringLiteral("X"),
        .binding = binding,
        .chordPreview = QStringLiteral("^X"),
        .globalTriggerStatus = KeyGridGlobalTriggerStatus::enabled(),
        .warning = std::nullopt };
    // A copy of the enabled cell, binding included, with another key, name and status. A
    // difference between the two tiles' dots therefore comes from the status alone.
    KeyGridCell unavailable = enabled;
    unavailable.key = QStringLiteral("j");
    unavailable.keyName = QStringLiteral("J");
    unavailable.globalTriggerStatus
        = KeyGridGlobalTriggerStatus::unavailable(QStringLiteral("Could not register ^J"));
    // Starts from a free cell whose trigger status is off, so that the orange border can only come
    // from the warning.
    KeyGridCell warned = freeCell(QStringLiteral("c"));
    warned.warning = QStringLiteral("careful");

    for (const bool selected : { false, true }) {
        // The word none is no key of the grid, so the first pass selects nothing while still
        // passing a string. The second selects j, whose border must stay red all the same.
        const QString selectedKey = selected ? QStringLiteral("j") : QStringLiteral("none");
        grid.update({ { enabled, unavailable, warned } }, selectedKey);
        const EditableKeyTile& x = *grid.tile(QStringLiteral("x"));
        EXPECT_EQ(x.statusDotColour(), accentOf(x));
        EXPECT_EQ(x.statusDotToolTip(), QStringLiteral("Can run outside the panel"));
        EXPECT_EQ(x.chordText(), QStringLiteral("^X"));
        const EditableKeyTile& j = *grid.tile(QStringLiteral("j"));
        EXPECT_EQ(j.statusDotColour(), KeyGridStyle::systemRed());
        EXPECT_EQ(j.statusDotToolTip(), QStringLiteral("Could not register ^J"));
        EXPECT_EQ(j.borderColour(), KeyGridStyle::systemRed()) << "selected " << selected;
    }
    // The same warned cell is shown twice, first selected and then not: the accent hides the
    // orange, and the orange returns once the selection goes.
    grid.update({ { warned } }, QStringLiteral("c"));
    EXPECT_EQ(grid.tile(QStringLiteral("c"))->borderColour(), accentOf(*grid.tile(QStringLiteral("c"))));
    grid.update({ { warned } }, std::nullopt);
    EXPECT_EQ(grid.tile(QStringLiteral("c"))->borderColour(),
        KeyGridStyle::withAlpha(KeyGridStyle::systemOrange(), 0.9));
}

TEST(KeyGridEditorView, BuiltInSymbolsTakeTheirBadgeColourAndApplicationsKeepTheirOwn)
{
    // Holds the .desktop file written for c and deletes it when destroyed. Declared ahead of the
    // grid, it outlives it.
    const QTemporaryDir folder;
    KeyGridEditorView grid;
    const KeyGridEditor editor({ builtInBinding(QStringLiteral("a"), BuiltInActionID::captureScreenRegion),
        keyBinding(QStringLiteral("b"), QStringLiteral("Python"), ActionBindingKind::app,
            QStringLiteral("/usr/share/applications/python3.11.desktop")),
        keyBinding(QStringLiteral("c"), QStringLiteral("Bare"), ActionBindingKind::app,
            desktopFileWithoutIcon(folder, "bare")),
        keyBinding(
            QStringLiteral("f"), QStringLiteral("Home"), ActionBindingKind::folder, QStringLiteral("~")) });
    grid.update(editor.rows(), std::nullopt);
    const EditableKeyTile& a = *grid.tile(QStringLiteral("a"));
    EXPECT_TRUE(a.isIconVisible());
    EXPECT_EQ(a.titleText(), QStringLiteral("Screenshot"));
    EXPECT_EQ(a.titleColour(), KeyGridStyle::label(&a));
    EXPECT_EQ(a.toolTip(), QStringLiteral("Screenshot"));
    // Checks only that a tint exists, not which colour it is. An empty tint, as expected for b
    // next, means the icon is drawn in its own colours.
    EXPECT_TRUE(a.iconTint().has_value());
    EXPECT_EQ(grid.tile(QStringLiteral("b"))->iconTint(), std::nullopt);
    // The stand-in drawing of an application without an icon reads in the label colour.
    const EditableKeyTile& bare = *grid.tile(QStringLiteral("c"));
    EXPECT_EQ(bare.iconTint(), KeyGridStyle::label(&bare));
    EXPECT_EQ(grid.tile(QStringLiteral("f"))->iconTint(), KeyGridStyle::systemBlue());
    // Centred across the 64 wide tile: 23 + 18 / 2 = 32.
    EXPECT_EQ(a.iconRect(), QRectF(23, 19, 18, 18));
}

TEST(KeyGridEditorView, CellsUpdateOnlyTheTilesTheyName)
{
    KeyGridEditorView grid;
    grid.update(
        KeyGridEditor({ keyBinding(QStringLiteral("k"), QStringLiteral("Kept")) }).rows(), std::nullopt);
    // The second update leaves k out, and its tile must keep what the first one gave it. The keys
    // ab and ? have no tile in the grid, so their cells must pass without effect.
    grid.update(
        { { freeCell(QStringLiteral("q")), freeCell(QStringLiteral("ab")), freeCell(QStringLiteral("?")) } },
        std::nullopt);
    EXPECT_EQ(grid.tile(QStringLiteral("k"))->titleText(), QStringLiteral("Kept"));
    EXPECT_EQ(grid.tile(QStringLiteral("q"))->titleText(), QStringLiteral("Empty"));
}

TEST(KeyGridEditorView, ALeftClickAnywhereOnATileSelectsItsKey)
{
    KeyGridEditorView grid;
    grid.update(KeyGridEditor({}).rows(), std::nullopt);
    QStringList selected;
    QObject::connect(&grid, &KeyGridEditorView::keySelected, [&](const QString& key) { selected << key; });
    EditableKeyTile* w = grid.tile(QStringLiteral("w"));
    // press sends its event straight to the widget it is given, so it can't show who would receive
    // a real click. This hit test does: no child may cover the tile at the dot. The dot's
    // rectangle is in tile coordinates, hence the added top-left corner.
    ASSERT_EQ(grid.childAt(w->geometry().topLeft() + w->statusDotRect().center().toPoint()), w);
    press(w, w->statusDotRect().center(), Qt::LeftButton);
    press(w, { 30, 30 }, Qt::RightButton); // no right-click behaviour here
    // Events are delivered synchronously, so the list is complete here. A single entry proves both
    // that the left click reported w and that the right click added nothing.
    EXPECT_EQ(selected, QStringList { QStringLiteral("w") });
}

TEST(KeyGridEditorView, RendersTheSeedBindingsInBothLanguages)
{
    // Changes the icon theme for the process and restores it in its destructor, so it has to live
    // until the last picture is drawn.
    const DesktopIconTheme theme;
    for (const ResolvedAppLanguage language :
        { ResolvedAppLanguage::english, ResolvedAppLanguage::simplifiedChinese }) {
        // Set before the bindings, the editor and the grid are built, so that texts looked up
        // during construction are already in this language.
        L10n::setCurrent(language);
        QList<ActionBinding> bindings = SeedBindings::seedBindings();
        bindings << keyBinding(QStringLiteral("g"), QStringLiteral("GitHub"))
                 << keyBinding(QStringLiteral("h"), QStringLiteral("Home"), ActionBindingKind::folder,
                        QStringLiteral("~"))
                 << keyBinding(QStringLiteral("p"), QStringLiteral("Python"), ActionBindingKind::app,
                        QStringLiteral("/usr/share/applications/python3.11.desktop"));
        // The last binding is the one on p, so this must follow the appends directly. The same key
        // is passed to the editor below.
        bindings.last().globalTrigger = true;
        KeyGridEditor editor(bindings, { GlobalTriggerModifier::control, GlobalTriggerModifier::option },
            { QStringLiteral("p") }, FeatureModuleState());
        KeyGridEditorView grid;
        grid.update(editor.rows(), QStringLiteral("g"));
        const QString name = QStringLiteral("settings-key-grid-")
            + (language == ResolvedAppLanguage::english ? u"en" : u"zh");
        // A missing file has size 0, so this fails if the picture could not be saved. What the
        // picture looks like is not compared.
        EXPECT_TRUE(QFileInfo(renderToFile(grid, name)).size() > 0);
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST(KeyGridEditorView, EveryLineOfATileIsAsHighAsItsTextAndNoneOverlapsInBothLanguages)
{
    // The machine's own default font, and the higher one a Chinese desktop makes the default.
    const QFont machineDefault = QApplication::font();
    const QFont chineseDesktopDefault(QStringLiteral("Noto Sans CJK SC"));
    // Qt silently substitutes another family when the requested one is not installed, and the
    // layout would then be measured with the wrong font. The check stands before the first
    // setFont, so leaving the test here changes no shared state.
    ASSERT_EQ(QFontInfo(chineseDesktopDefault).family(), chineseDesktopDefault.family());
    for (const QFont& font : { machineDefault, chineseDesktopDefault }) {
        // Must come before the grid is created, since the tiles are meant to take their fonts from
        // the application default.
        QApplication::setFont(font);
        for (const ResolvedAppLanguage language :
            { ResolvedAppLanguage::english, ResolvedAppLanguage::simplifiedChinese }) {
            L10n::setCurrent(language);
            const KeyGridEditor editor(
                SeedBindings::seedBindings(), { GlobalTriggerModifier::control }, {}, FeatureModuleState());
            KeyGridEditorView grid;
            grid.update(editor.rows(), std::nullopt);
            for (const QList<QString>& row : KeyGridEditor::keyboardRows()) {
                for (const QString& key : row) {
                    const EditableKeyTile& tile = *grid.tile(key);
                    const std::string where
                        = QString(tile.titleText() + u" on " + key + u" in " + font.family()).toStdString();
                    // The icon keeps its place and side whatever the fonts; the text gives way.
                    EXPECT_EQ(tile.iconRect(), QRectF(23, 19, 18, 18)) << where;
                    // A Chinese title falls back to a font higher than the Latin one: nothing is cut.
                    EXPECT_GE(tile.titleRect().height(),
                        ElidingLabel::lineHeight(tile.titleFont(), tile.titleText()))
                        << where;
                    // The title may shrink to fit, but not below 7 pixels. A font sized in points
                    // reports -1 here and would fail too.
                    EXPECT_GE(tile.titleFont().pixelSize(), 7) << where;
                    const QList<QRectF> lines { tile.keyRect(), tile.iconRect(), tile.titleRect(),
                        tile.chordRect() };
                    for (qsizetype i = 0; i < lines.size(); ++i) {
                        EXPECT_TRUE(QRectF(tile.rect()).contains(lines[i])) << where << " line " << i;
                        // Starting at i + 1 compares each pair once, six pairs for the four
                        // rectangles. Rectangles that merely share an edge do not count as
                        // intersecting, so lines may touch.
                        for (qsizetype j = i + 1; j < lines.size(); ++j)
                            EXPECT_FALSE(lines[i].intersects(lines[j]))
                                << where << " lines " << i << ", " << j;
                    }
                }
            }
        }
    }
    QApplication::setFont(machineDefault);
    L10n::setCurrent(ResolvedAppLanguage::english);
}

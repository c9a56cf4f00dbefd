/*
 * Hands lists of bindings to the panel's key grid and checks how its tiles present them, from
 * layout and key matching to icons, badges and names. Bindings, quota levels and key flashes reach
 * the tiles through separate calls, and the tests check that a dot survives new bindings and that
 * a flash ends by itself once events are processed. Whether names are shown is asked of the owner
 * through a callback given at construction. Clicks come back as signals, with one signal for the
 * left button and another for the right.
 */
#include "app/editor/KeyboardGridView.h"
#include "app/editor/KeyGridStyle.h"
#include "app/editor/KeyTile.h"

#include "core/actions/BuiltInActionID.h"
#include "core/bindings/SeedBindings.h"
#include "core/editor/KeyGridEditor.h"
#include "core/l10n/L10n.h"
#include "support/EventWait.h"
#include "widgets/editor/KeyGridTestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The title each grid key shows after an update; "" for a free key.
QHash<QString, QString> shownTitles(const KeyboardGridView& grid)
{
    // Reads the tooltip rather than the name, because the tooltip carries the full title even in a
    // grid that shows no names.
    QHash<QString, QString> titles;
    for (auto tile = grid.tiles().cbegin(); tile != grid.tiles().cend(); ++tile)
        titles.insert(tile.key(), tile.value()->toolTip());
    return titles;
}

// The grid of a panel whose tiles show no action names.
bool withoutNames()
{
    // Passed to the grid as its callback, so it is asked at update time and not when the grid is
    // built.
    return false;
}

} // namespace

TEST(KeyboardGridView, HasThirtySixTilesLaidOutLikeAKeyboard)
{
    KeyboardGridView grid(withoutNames);
    EXPECT_EQ(grid.sizeHint(), QSize(664, 248));
    ASSERT_EQ(grid.tiles().size(), 36);
    struct Case {
        const char* key;
        QRect frame;
    };
    // Both directions step by 64, a 56 wide tile and a gap of 8. The tenth key of the second row
    // starts at 32 + 9 * 64 = 608 and ends at 664, the full width; the last row ends at 192 + 56 =
    // 248, the full height.
    for (const Case& c :
        { Case { "1", { 0, 0, 56, 56 } }, Case { "0", { 576, 0, 56, 56 } }, Case { "q", { 32, 64, 56, 56 } },
            Case { "p", { 608, 64, 56, 56 } }, Case { "a", { 54, 128, 56, 56 } },
            Case { "z", { 86, 192, 56, 56 } }, Case { "m", { 470, 192, 56, 56 } } }) {
        ASSERT_NE(grid.tile(QString::fromLatin1(c.key)), nullptr) << c.key;
        EXPECT_EQ(grid.tile(QString::fromLatin1(c.key))->geometry(), c.frame) << c.key;
    }
    // Lookup by tile() is exact and returns null for an unknown key, unlike update and flashKey,
    // which accept an upper-case letter.
    EXPECT_EQ(grid.tile(QStringLiteral("A")), nullptr);
}

TEST(KeyboardGridView, IndexesBindingsByNormalisedKeyAndTheLaterOfTwoWins)
{
    KeyboardGridView grid(withoutNames);
    // Surrounding whitespace and case are dropped, so " A\n" lands on a, and "7 " lands on 7 where
    // it replaces the earlier binding. Two letters, punctuation, an empty key and no key at all
    // match no tile and are skipped.
    grid.update({ keyBinding(QStringLiteral(" A\n"), QStringLiteral("Upper A")),
        keyBinding(QStringLiteral("ab"), QStringLiteral("Two letters")),
        keyBinding(QStringLiteral("!"), QStringLiteral("Punctuation")),
        keyBinding(QString(), QStringLiteral("Empty key")),
        keyBinding(std::nullopt, QStringLiteral("No key")),
        keyBinding(QStringLiteral("7"), QStringLiteral("First seven")),
        keyBinding(QStringLiteral("7 "), QStringLiteral("Second seven")) });
    // Starts with an empty title for each key of the keyboard and then fills in the two that
    // should be bound. Comparing whole maps also catches a skipped binding that turned up on some
    // other tile.
    QHash<QString, QString> expected;
    for (const QStringList& row : KeyGridEditor::keyboardRows())
        for (const QString& key : row)
            expected.insert(key, QString());
    expected[QStringLiteral("a")] = QStringLiteral("Upper A");
    expected[QStringLiteral("7")] = QStringLiteral("Second seven");
    EXPECT_EQ(shownTitles(grid), expected);
    EXPECT_EQ(grid.tile(QStringLiteral("a"))->keyText(), QStringLiteral("A"));
}

TEST(KeyboardGridView, AnEmptyListGivesEveryTileTheFreeKeyLook)
{
    KeyboardGridView grid(withoutNames);
    // Binds g first, so that the empty list has something to undo; a fresh grid alone would not
    // show that a bound tile is reset.
    grid.update({ keyBinding(QStringLiteral("g"), QStringLiteral("Bound first")) });
    grid.update(QList<ActionBinding> {});
    for (auto tile = grid.tiles().cbegin(); tile != grid.tiles().cend(); ++tile) {
        const KeyTile& keyTile = *tile.value();
        // A free tile shows its letter in the middle and leaves the corner text empty, whereas a
        // bound one has the letter as its keyText.
        EXPECT_EQ(keyTile.centerText(), tile.key().toUpper());
        EXPECT_FALSE(keyTile.isIconVisible());
        EXPECT_FALSE(keyTile.isBadgeVisible());
        EXPECT_TRUE(keyTile.keyText().isEmpty());
        EXPECT_FALSE(keyTile.isNameVisible());
        EXPECT_TRUE(keyTile.toolTip().isEmpty());
        EXPECT_EQ(keyTile.borderColour(), KeyGridStyle::withAlpha(KeyGridStyle::separator(), 0.4));
    }
}

TEST(KeyboardGridView, AsksForNamesOnceAndMovesTheBadgeUpToMakeRoomForThem)
{
    bool names = true;
    int asked = 0;
    // Captures by reference, so the test can count the calls and change the answer between
    // updates.
    KeyboardGridView grid([&] {
        ++asked;
        return names;
    });
    const QList<ActionBinding> bindings { builtInBinding(
        QStringLiteral("a"), BuiltInActionID::captureScreenRegion) };
    grid.update(bindings);
    // One call covers the constructor and a whole update, although the grid has 36 tiles: the
    // answer is fetched once and not per tile.
    EXPECT_EQ(asked, 1);
    const KeyTile& tile = *grid.tile(QStringLiteral("a"));
    // The name under the icon is a shorter text than the tooltip for the same action.
    EXPECT_EQ(tile.nameText(), QStringLiteral("Capture"));
    EXPECT_EQ(tile.toolTip(), QStringLiteral("Screenshot"));
    EXPECT_EQ(tile.badgeLift(), -7);
    // The tile's centre is at 28, and a lift of -7 moves the badge's centre up to 28 - 7 = 21.
    EXPECT_EQ(tile.badgeRect().center(), QPointF(28, 21));
    EXPECT_EQ(tile.borderColour(), KeyGridStyle::separator());

    names = false;
    // The new answer takes effect only with this update. The reference taken above is still valid
    // because the grid reconfigures its tiles instead of replacing them.
    grid.update(bindings);
    EXPECT_FALSE(tile.isNameVisible());
    EXPECT_EQ(tile.badgeLift(), 0);
    EXPECT_EQ(tile.badgeRect().center(), QPointF(28, 28));

    KeyboardGridView unanswered({}); // an owner that gave no answer: no names
    unanswered.update(bindings);
    EXPECT_FALSE(unanswered.tile(QStringLiteral("a"))->isNameVisible());
}

TEST(KeyboardGridView, BadgedSymbolsAreSmallAndWhiteWhileApplicationsFillTheTile)
{
    const QTemporaryDir folder;
    KeyboardGridView grid(withoutNames);
    grid.update({ builtInBinding(QStringLiteral("a"), BuiltInActionID::captureScreenRegion),
        keyBinding(QStringLiteral("b"), QStringLiteral("Files"), ActionBindingKind::app,
            desktopFileWithOwnIcon(folder, "files")),
        keyBinding(QStringLiteral("c"), QStringLiteral("Bare"), ActionBindingKind::app,
            desktopFileWithoutIcon(folder, "bare")),
        keyBinding(
            QStringLiteral("f"), QStringLiteral("Home"), ActionBindingKind::folder, QStringLiteral("~")) });
    const KeyTile& builtIn = *grid.tile(QStringLiteral("a"));
    ASSERT_TRUE(builtIn.isBadgeVisible());
    EXPECT_EQ(builtIn.iconTint(), QColor(Qt::white));
    // Sizes are fractions of the 56 pixel side: 0.68 * 56 = 38.08 for the badge and 0.44 * 56 =
    // 24.64 for the symbol in it. The tolerance absorbs floating-point rounding.
    EXPECT_NEAR(builtIn.badgeRect().width(), 38.08, 1e-9);
    EXPECT_NEAR(builtIn.iconRect().width(), 24.64, 1e-9);

    const KeyTile& app = *grid.tile(QStringLiteral("b"));
    EXPECT_FALSE(app.isBadgeVisible());
    EXPECT_EQ(app.iconTint(), std::nullopt);
    // 0.82 * 56 = 45.92, well above the 24.64 of a badged symbol.
    EXPECT_NEAR(app.iconBoxRect().width(), 45.92, 1e-9);
    // The icon sits in the box's lower left, clear of the key letter in the top-right corner.
    const qreal inset = 0.18 * 56;
    // The inset of 10.08 comes off the top and the right, leaving a square of 45.92 - 10.08 =
    // 35.84 on a side.
    EXPECT_EQ(app.iconRect(), app.iconBoxRect().adjusted(0, inset, -inset, 0));
    EXPECT_NEAR(app.iconRect().width(), app.iconRect().height(), 1e-9);
    EXPECT_LE(app.iconRect().right(), 56 - 4 - 8); // room for the letter, drawn 4 in from the edge

    // Without an icon of its own an application gets the bundled drawing, in the label colour:
    // drawn in its own black it vanished on the dark tile.
    const KeyTile& bare = *grid.tile(QStringLiteral("c"));
    EXPECT_FALSE(bare.isBadgeVisible());
    EXPECT_EQ(bare.iconTint(), KeyGridStyle::label(&bare));

    EXPECT_EQ(grid.tile(QStringLiteral("f"))->badgeColour(), KeyGridStyle::systemBlue());
}

TEST(KeyTile, SizesFollowTheSide)
{
    struct Case {
        qreal side;
        int cornerRadius;
        qreal badge;
        qreal lift;
    };
    // The badge is 0.68 of the side and the lift an eighth of it: 48 gives 32.64 and -6, 56 gives
    // 38.08 and -7.
    for (const Case& c : { Case { 48, 10, 32.64, -6 }, Case { 56, 12, 38.08, -7 } }) {
        KeyTile tile(c.side);
        // The last argument turns names on; without it the badge would not be lifted, as the
        // grid's test of names shows.
        tile.configure(
            QStringLiteral("x"), builtInBinding(QStringLiteral("x"), BuiltInActionID::openCalculator), true);
        EXPECT_EQ(tile.cornerRadius(), c.cornerRadius) << c.side;
        EXPECT_NEAR(tile.badgeRect().width(), c.badge, 1e-9) << c.side;
        EXPECT_EQ(tile.badgeLift(), c.lift) << c.side;
        EXPECT_EQ(tile.size(), QSize(int(c.side), int(c.side)));
    }
}

TEST(KeyboardGridView, QuotaDotsFollowTheirLevelsAndOutliveReconfiguring)
{
    KeyboardGridView grid(withoutNames);
    // Quota levels are matched by exact key, so the critical level under C must not override the
    // caution under c, and ? has no tile.
    grid.updateQuotaLevels({ { QStringLiteral("c"), QuotaLevel::caution },
        { QStringLiteral("C"), QuotaLevel::critical }, { QStringLiteral("?"), QuotaLevel::critical } });
    for (auto tile = grid.tiles().cbegin(); tile != grid.tiles().cend(); ++tile) {
        if (tile.key() == u"c")
            EXPECT_EQ(tile.value()->quotaDotColour(), KeyGridStyle::systemYellow());
        else
            EXPECT_EQ(tile.value()->quotaDotColour(), std::nullopt) << tile.key().toStdString();
    }
    // New bindings do not touch the dot, so the two kinds of update can arrive in either order.
    // Only another call with levels changes it, and an empty map clears it.
    grid.update({ keyBinding(QStringLiteral("c"), QStringLiteral("Codex")) });
    EXPECT_EQ(grid.tile(QStringLiteral("c"))->quotaDotColour(), KeyGridStyle::systemYellow());

    grid.updateQuotaLevels({});
    EXPECT_EQ(grid.tile(QStringLiteral("c"))->quotaDotColour(), std::nullopt);

    EXPECT_EQ(KeyboardGridView::quotaDotColour(QuotaLevel::comfortable), KeyGridStyle::systemGreen());
    EXPECT_EQ(KeyboardGridView::quotaDotColour(QuotaLevel::caution), KeyGridStyle::systemYellow());
    EXPECT_EQ(KeyboardGridView::quotaDotColour(QuotaLevel::critical), KeyGridStyle::systemRed());
}

TEST(KeyboardGridView, FlashingATypedKeyTintsItsTileUntilTheRestore)
{
    KeyboardGridView grid(withoutNames);
    KeyTile& q = *grid.tile(QStringLiteral("q"));
    const QColor base = q.baseColour();
    // Worked out before the flash from the tile's own palette, as is the base colour it has to
    // return to.
    const QColor flashed = KeyGridStyle::withAlpha(q.palette().color(QPalette::Highlight), 0.55);

    // Neither a punctuation mark nor an empty string names a tile, so nothing may change colour,
    // while the upper-case Q further down does reach q.
    grid.flashKey(QStringLiteral("!"));
    grid.flashKey(QString());
    for (const KeyTile* tile : grid.tiles())
        EXPECT_EQ(tile->backgroundColour(), base);

    QElapsedTimer elapsed;
    // Started before the flash, so the measured time includes its whole duration.
    elapsed.start();
    grid.flashKey(QStringLiteral("Q"));
    EXPECT_EQ(q.backgroundColour(), flashed);
    EXPECT_EQ(grid.tile(QStringLiteral("w"))->backgroundColour(), base);
    // The restore needs a running event loop, so events are processed until the colour is back.
    // The 5000 ms limit ends the wait if it never comes, and the assertion then fails.
    ASSERT_TRUE(processEventsUntil([&] { return q.backgroundColour() == base; }, 5000));
    // Allows 20 ms because a timer may fire slightly early.
    EXPECT_GE(elapsed.elapsed(), KeyTile::flashMilliseconds - 20);
}

TEST(KeyboardGridView, ClicksAnywhereOnATileReportItsKey)
{
    KeyboardGridView grid(withoutNames);
    grid.update({ builtInBinding(QStringLiteral("q"), BuiltInActionID::captureScreenRegion) });
    QStringList activated;
    QStringList managed;
    // The connection is kept so that it can be cut further down, to press a key with nobody
    // listening.
    const QMetaObject::Connection activation = QObject::connect(
        &grid, &KeyboardGridView::keyActivated, [&](const QString& key) { activated << key; });
    QObject::connect(
        &grid, &KeyboardGridView::manageKeyRequested, [&](const QString& key) { managed << key; });

    KeyTile* q = grid.tile(QStringLiteral("q"));
    // Over the icon: the grid's hit test still finds the tile itself.
    const QPoint overIcon = q->geometry().topLeft() + q->iconRect().center().toPoint();
    ASSERT_EQ(grid.childAt(overIcon), q);
    press(q, q->iconRect().center(), Qt::LeftButton);
    EXPECT_EQ(activated, QStringList { QStringLiteral("q") });
    EXPECT_TRUE(managed.isEmpty());

    // The free key m reports a right click as well, so a binding is not needed for managing a key.
    // The left-click list must not grow.
    press(grid.tile(QStringLiteral("m")), { 2, 2 }, Qt::RightButton);
    EXPECT_EQ(managed, QStringList { QStringLiteral("m") });
    EXPECT_EQ(activated.size(), 1);

    QObject::disconnect(activation);
    press(q, { 2, 2 }, Qt::LeftButton); // no owner listening: nothing happens
    EXPECT_EQ(activated.size(), 1);
}

TEST(KeyboardGridView, RendersTheSeedBindingsInBothLanguages)
{
    const DesktopIconTheme theme;
    for (const ResolvedAppLanguage language :
        { ResolvedAppLanguage::english, ResolvedAppLanguage::simplifiedChinese }) {
        L10n::setCurrent(language);
        for (const bool names : { false, true }) {
            KeyboardGridView grid([names] { return names; });
            QList<ActionBinding> bindings = SeedBindings::seedBindings();
            bindings << keyBinding(QStringLiteral("g"), QStringLiteral("GitHub"))
                     << keyBinding(QStringLiteral("h"), QStringLiteral("Home"), ActionBindingKind::folder,
                            QStringLiteral("~"))
                     << keyBinding(QStringLiteral("b"), QStringLiteral("Backup script that has a long name"),
                            ActionBindingKind::shellScript, QStringLiteral("/tmp/backup.sh"))
                     << keyBinding(QStringLiteral("p"), QStringLiteral("Python"), ActionBindingKind::app,
                            QStringLiteral("/usr/share/applications/python3.11.desktop"));
            grid.update(bindings);
            grid.updateQuotaLevels({ { QStringLiteral("x"), QuotaLevel::comfortable },
                { QStringLiteral("c"), QuotaLevel::caution },
                { QStringLiteral("t"), QuotaLevel::critical } });
            // Flashed last, with no event loop run before the picture is painted, so the tint on e
            // is still there when it is drawn.
            grid.flashKey(QStringLiteral("e"));
            // Both switches go into the name, giving four separate files, for example
            // panel-key-grid-en and panel-key-grid-zh-names, so no pass overwrites another.
            const QString name = QStringLiteral("panel-key-grid-%1%2")
                                     .arg(language == ResolvedAppLanguage::english ? u"en" : u"zh")
                                     .arg(names ? u"-names" : u"");
            EXPECT_TRUE(QFileInfo(renderToFile(grid, name)).size() > 0);
        }
    }
    // The language is shared by the process, and tests elsewhere here expect English titles such
    // as Screenshot.
    L10n::setCurrent(ResolvedAppLanguage::english);
}

/*
 * Shows bindings, quota levels and key flashes on a fixed set of keyboard tiles. The constructor
 * creates a tile per key and wires its left and right presses to keyActivated() and
 * manageKeyRequested(). After that, update() and updateQuotaLevels() each go over the whole set,
 * so a call replaces the earlier state completely, and the two can come in either order because
 * they touch different parts of a tile. Tiles are found by normalized key, so typed or configured
 * keys are normalized before a lookup.
 */
#include "app/editor/KeyboardGridView.h"

#include "app/editor/KeyGridStyle.h"
#include "app/editor/KeyTile.h"
#include "app/editor/KeyboardRowLayout.h"
#include "core/editor/KeyGridEditor.h"
#include "core/triggers/DirectTriggerResolver.h"

namespace quorvel {

KeyboardGridView::KeyboardGridView(std::function<bool()> showsActionNames, QWidget* parent)
    : QWidget(parent)
    , m_showsActionNames(std::move(showsActionNames))
{
    setObjectName(QStringLiteral("QuorvelKeyGrid"));
    setAccessibleName(objectName());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QList<QStringList>& rows = KeyGridEditor::keyboardRows();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            const QString& key = rows[row][column];
            auto* keyTile = new KeyTile(tileSize.width(), this);
            keyTile->setObjectName(QStringLiteral("QuorvelKeyTile.") + key);
            // Gives the tile its letter and free look, so the grid is complete before the first
            // update().
            keyTile->configure(key, std::nullopt, false);
            // The key is captured by copy, so the handlers do not rely on the loop's reference.
            connect(keyTile, &KeyTile::clicked, this, [this, key] { emit keyActivated(key); });
            connect(keyTile, &KeyTile::rightClicked, this, [this, key] { emit manageKeyRequested(key); });
            // Frames never change, so they are set once here rather than at every layout pass.
            keyTile->move(KeyboardRowLayout::tileOrigin(row, column, tileSize, gap));
            m_tiles.insert(key, keyTile);
        }
    }
}

QSize KeyboardGridView::sizeHint() const
{
    // Must use the same rows, tile size and gap as the placement in the constructor, since the
    // size policy is fixed to this hint.
    return KeyboardRowLayout::size(KeyGridEditor::keyboardRows(), tileSize, gap);
}

void KeyboardGridView::update(const QList<ActionBinding>& visibleBindings)
{
    // Holds pointers into the caller's list, which is fine because the hash does not outlive this
    // call.
    QHash<QString, const ActionBinding*> bindingsByKey;
    for (const ActionBinding& binding : visibleBindings) {
        // Bindings without a usable direct key are passed over. If two bindings normalize to the
        // same key, the later one in the list replaces the earlier.
        if (const std::optional<QString> key = DirectTriggerResolver::normalizedKey(binding.directKey))
            bindingsByKey.insert(*key, &binding);
    }
    // An empty function counts as not showing names. Asking once per update gives the tiles one
    // common answer.
    const bool showsNames = m_showsActionNames && m_showsActionNames();
    for (auto tile = m_tiles.cbegin(); tile != m_tiles.cend(); ++tile) {
        // A tile without a binding gets null here and is configured as free, which clears a
        // binding removed since the last update.
        const ActionBinding* binding = bindingsByKey.value(tile.key());
        tile.value()->configure(tile.key(), binding ? std::optional(*binding) : std::nullopt, showsNames);
    }
}

QColor KeyboardGridView::quotaDotColour(QuotaLevel level)
{
    switch (level) {
    case QuotaLevel::comfortable:
        return KeyGridStyle::systemGreen();
    case QuotaLevel::caution:
        return KeyGridStyle::systemYellow();
    case QuotaLevel::critical:
        return KeyGridStyle::systemRed();
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new level is added but not handled.
    return KeyGridStyle::systemGreen();
}

// Expects keys spelled as the tiles' own, since they are not normalized here. A tile absent from
// the hash loses its dot, so an empty hash clears them all.
void KeyboardGridView::updateQuotaLevels(const QHash<QString, QuotaLevel>& levels)
{
    for (auto tile = m_tiles.cbegin(); tile != m_tiles.cend(); ++tile) {
        const auto level = levels.constFind(tile.key());
        tile.value()->setQuotaDot(
            level == levels.cend() ? std::nullopt : std::optional(quotaDotColour(*level)));
    }
}

void KeyboardGridView::flashKey(const QString& typed)
{
    // Text that is not a usable key, or a key that has no tile, is ignored.
    if (const std::optional<QString> key = DirectTriggerResolver::normalizedKey(typed))
        if (KeyTile* keyTile = m_tiles.value(*key))
            keyTile->flash();
}

} // namespace quorvel

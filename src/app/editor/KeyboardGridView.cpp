#include "editor/KeyboardGridView.h"

#include "editor/KeyGridColours.h"
#include "editor/KeyTile.h"
#include "triggers/DirectTriggerResolver.h"

#include <QPointer>

#include <array>

namespace quorvel {
namespace {

// Each row starts further right, in units of one tile pitch, as on a keyboard.
constexpr std::array<qreal, 4> rowIndentTiles { 0, 0.5, 0.85, 1.35 };
constexpr qreal pitch = KeyboardGridView::tileSize + KeyboardGridView::gap;

} // namespace

const QList<QStringList>& KeyboardGridView::rows()
{
    static const QList<QStringList> keys {
        { "1", "2", "3", "4", "5", "6", "7", "8", "9", "0" },
        { "q", "w", "e", "r", "t", "y", "u", "i", "o", "p" },
        { "a", "s", "d", "f", "g", "h", "j", "k", "l" },
        { "z", "x", "c", "v", "b", "n", "m" },
    };
    return keys;
}

KeyboardGridView::KeyboardGridView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QuorvelKeyGrid"));
    setAccessibleName(objectName());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QPointer<KeyboardGridView> grid(this);
    for (qsizetype row = 0; row < rows().size(); ++row) {
        for (qsizetype column = 0; column < rows()[row].size(); ++column) {
            const QString& key = rows()[row][column];
            auto* keyTile = new KeyTile(tileSize, this);
            keyTile->setObjectName(QStringLiteral("QuorvelKeyTile.") + key);
            keyTile->configure(key, std::nullopt, false);
            keyTile->onClick = [grid, key] {
                if (grid && grid->onActivateKey)
                    grid->onActivateKey(key);
            };
            keyTile->onRightClick = [grid, key] {
                if (grid && grid->onManageKey)
                    grid->onManageKey(key);
            };
            // Frames never change, so they are set once here rather than at every layout pass.
            keyTile->move(qRound(rowIndentTiles[row] * pitch + column * pitch), qRound(row * pitch));
            m_tiles.insert(key, keyTile);
        }
    }
}

QSize KeyboardGridView::sizeHint() const
{
    qreal width = 0;
    for (qsizetype row = 0; row < rows().size(); ++row) {
        const qsizetype keys = rows()[row].size();
        width = std::max(width, rowIndentTiles[row] * pitch + keys * tileSize + (keys - 1) * gap);
    }
    const qsizetype rowCount = rows().size();
    return { qCeil(width), qCeil(rowCount * tileSize + (rowCount - 1) * gap) };
}

void KeyboardGridView::update(const QList<ActionBinding>& visibleBindings)
{
    QHash<QString, const ActionBinding*> bindingsByKey;
    for (const ActionBinding& binding : visibleBindings) {
        if (const std::optional<QString> key = DirectTriggerResolver::normalizedKey(binding.directKey))
            bindingsByKey.insert(*key, &binding);
    }
    const bool showsNames = showsActionNames && showsActionNames();
    for (auto tile = m_tiles.cbegin(); tile != m_tiles.cend(); ++tile) {
        const ActionBinding* binding = bindingsByKey.value(tile.key());
        tile.value()->configure(tile.key(), binding ? std::optional(*binding) : std::nullopt, showsNames);
    }
}

QColor KeyboardGridView::quotaDotColour(QuotaLevel level)
{
    switch (level) {
    case QuotaLevel::comfortable:
        return KeyGridColours::systemGreen();
    case QuotaLevel::caution:
        return KeyGridColours::systemYellow();
    case QuotaLevel::critical:
        return KeyGridColours::systemRed();
    }
    return KeyGridColours::systemGreen();
}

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
    if (const std::optional<QString> key = DirectTriggerResolver::normalizedKey(typed))
        if (KeyTile* keyTile = m_tiles.value(*key))
            keyTile->flash();
}

} // namespace quorvel

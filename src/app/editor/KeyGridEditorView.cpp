/*
 * Builds one tile per keyboard key at construction and afterwards only reconfigures those tiles.
 * Data comes in through update(), which finds tiles by key, and clicks go out as keySelected()
 * with the tile's key. Since tiles are neither added nor moved later, the key table, the tile
 * positions and the size hint must all come from the same rows, tile size and gap.
 */
#include "app/editor/KeyGridEditorView.h"

#include "app/editor/EditableKeyTile.h"
#include "app/editor/KeyboardRowLayout.h"
#include "core/editor/KeyGridEditor.h"

namespace quorvel {
KeyGridEditorView::KeyGridEditorView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QuorvelKeyGridEditor"));
    setAccessibleName(objectName());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const auto& rows = KeyGridEditor::keyboardRows();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            const QString& key = rows[row][column];
            // The view is the parent and so deletes the tile; m_tiles holds plain pointers for
            // lookup.
            auto* keyTile = new EditableKeyTile(tileSize, this);
            keyTile->setObjectName(QStringLiteral("QuorvelEditableKeyTile.") + key);
            // The lambda captures a copy of the key, so it does not depend on the loop's
            // reference.
            connect(keyTile, &EditableKeyTile::clicked, this, [this, key] { emit keySelected(key); });
            // Frames never change, so they are set once here rather than at every layout pass.
            keyTile->move(KeyboardRowLayout::tileOrigin(row, column, tileSize, gap));
            m_tiles.insert(key, keyTile);
        }
    }
}

QSize KeyGridEditorView::sizeHint() const
{
    // Takes the same tile size and gap as the tileOrigin() calls, or the fixed-size view would cut
    // off tiles or leave a margin.
    return KeyboardRowLayout::size(KeyGridEditor::keyboardRows(), tileSize, gap);
}

void KeyGridEditorView::update(
    const QList<QList<KeyGridCell>>& rows, const std::optional<QString>& selectedKey)
{
    for (const QList<KeyGridCell>& row : rows) {
        for (const KeyGridCell& cell : row) {
            // A cell whose key has no tile yields null here and is skipped. With no selected key,
            // the tiles named by the cells are configured as unselected.
            if (EditableKeyTile* keyTile = m_tiles.value(cell.key))
                keyTile->configure(cell, selectedKey && *selectedKey == cell.key);
        }
    }
}

} // namespace quorvel

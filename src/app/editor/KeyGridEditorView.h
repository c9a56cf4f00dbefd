#pragma once

#include "core/editor/KeyGridCell.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace quorvel {

class EditableKeyTile;

// The keyboard-shaped grid of the settings window's keys page. It holds no editor state: after
// every change its owner passes the editor's rows and selected key again, and a click on a tile
// only reports the key.
class KeyGridEditorView : public QWidget {
    Q_OBJECT

public:
    explicit KeyGridEditorView(QWidget* parent = nullptr);

    // Reconfigures the tiles the cells name (other tiles keep their look); the tile whose key equals
    // `selectedKey` exactly is drawn selected.
    void update(const QList<QList<KeyGridCell>>& rows, const std::optional<QString>& selectedKey);
    using QWidget::update;

    EditableKeyTile* tile(const QString& key) const { return m_tiles.value(key); }
    const QHash<QString, EditableKeyTile*>& tiles() const { return m_tiles; }

    static constexpr QSize tileSize { 64, 62 };
    static constexpr qreal gap = 7;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void keySelected(const QString& key); // a tile was clicked

private:
    QHash<QString, EditableKeyTile*> m_tiles;
};

} // namespace quorvel

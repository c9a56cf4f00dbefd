#pragma once

#include "core/actions/ActionBinding.h"
#include "core/quota/QuotaSignal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace quorvel {

class KeyTile;

// The launcher panel's key grid: the 36 direct keys drawn as a keyboard, each tile showing what
// its key opens. Passive: the owner feeds it bindings and quota levels and hears which key was
// clicked; it never edits or runs a binding itself.
class KeyboardGridView : public QWidget {
    Q_OBJECT

public:
    // `showsActionNames` is asked at every update whether the tiles show their action's short name.
    explicit KeyboardGridView(std::function<bool()> showsActionNames, QWidget* parent = nullptr);

    // Every tile shows the binding whose direct key normalises to its key (the later of two with
    // one key), or the free-key look.
    void update(const QList<ActionBinding>& visibleBindings);
    using QWidget::update;
    // Keys are matched exactly (the grid's keys are lower case); a key without a level hides its dot.
    void updateQuotaLevels(const QHash<QString, QuotaLevel>& levels);
    // The key as typed: flashes its tile when it normalises to a grid key.
    void flashKey(const QString& typed);

    KeyTile* tile(const QString& key) const { return m_tiles.value(key); }
    const QHash<QString, KeyTile*>& tiles() const { return m_tiles; }

    static QColor quotaDotColour(QuotaLevel level);
    static constexpr QSize tileSize { 56, 56 };
    static constexpr qreal gap = 8;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void keyActivated(const QString& key); // left click on a tile
    void manageKeyRequested(const QString& key); // right click on a tile

private:
    const std::function<bool()> m_showsActionNames;
    QHash<QString, KeyTile*> m_tiles;
};

} // namespace quorvel

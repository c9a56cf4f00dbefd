#pragma once

#include "core/actions/ActionBinding.h"

#include <QHash>
#include <QWidget>

namespace quorvel {

class OnboardingKeyTile;

// The guide's small keyboard of the user's real bindings: one 43 × 41 tile per grid key showing
// the bound action's icon, the bare key where nothing is bound. Activating a tile reports its key.
class OnboardingKeyGridView : public QWidget {
    Q_OBJECT

public:
    explicit OnboardingKeyGridView(QWidget* parent = nullptr);

    // A later binding on the same key wins.
    void update(const QList<ActionBinding>& bindings);
    using QWidget::update;
    OnboardingKeyTile* tile(const QString& key) const { return m_tiles.value(key); }

    QSize sizeHint() const override;

signals:
    void keySelected(const QString& key);

private:
    QHash<QString, OnboardingKeyTile*> m_tiles;
};

} // namespace quorvel

/*
 * Lays the key tiles out by hand as a staggered keyboard and sizes itself by the same arithmetic.
 * The tiles are made once, in the constructor, and stored by key; update() then matches bindings
 * to them through the normalized form of their direct key. A click on a tile is passed on as the
 * key it stands for.
 */
#include "app/settings/OnboardingKeyGridView.h"

#include "app/settings/OnboardingKeyTile.h"

#include "core/editor/KeyGridEditor.h"
#include "core/triggers/DirectTriggerResolver.h"

namespace quorvel {
namespace {

constexpr QSize tileSize { 43, 41 };
constexpr int gap = 5;
// Indents are in steps of one tile plus gap. The array is indexed by keyboard row without a check,
// so the keyboard must not have more rows than there are entries here.
constexpr std::array<double, 4> rowIndentTiles { 0, 0.5, 0.85, 1.35 };

} // namespace

OnboardingKeyGridView::OnboardingKeyGridView(QWidget* parent)
    : QWidget(parent)
{
    const QList<QStringList>& rows = KeyGridEditor::keyboardRows();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < rows.at(row).size(); ++column) {
            const QString key = rows.at(row).at(column);
            auto* tile = new OnboardingKeyTile(key, tileSize, this);
            // One step is 43 + 5 = 48 across and 41 + 5 = 46 down. Column 2 of row 1 lands at (0.5
            // + 2) * 48 = 120 and 46.
            tile->move(static_cast<int>((rowIndentTiles[static_cast<std::size_t>(row)] + column)
                           * (tileSize.width() + gap)),
                static_cast<int>(row * (tileSize.height() + gap)));
            connect(tile, &OnboardingKeyTile::clicked, this, [this, key] { emit keySelected(key); });
            m_tiles.insert(key, tile);
        }
    }
    update(QList<ActionBinding>());
}

QSize OnboardingKeyGridView::sizeHint() const
{
    const QList<QStringList>& rows = KeyGridEditor::keyboardRows();
    int width = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const int n = static_cast<int>(rows.at(row).size());
        // The last tile has no gap after it: ten keys without an indent need 10 * 43 + 9 * 5 =
        // 475. The widest row decides.
        width = std::max(width,
            static_cast<int>(rowIndentTiles[static_cast<std::size_t>(row)] * (tileSize.width() + gap))
                + n * tileSize.width() + (n - 1) * gap);
    }
    const int r = static_cast<int>(rows.size());
    return { width, r * tileSize.height() + (r - 1) * gap };
}

void OnboardingKeyGridView::update(const QList<ActionBinding>& bindings)
{
    QHash<QString, ActionBinding> byKey;
    // Bindings whose direct key has no normalized form are left out.
    for (const ActionBinding& binding : bindings) {
        if (const std::optional<QString> key = DirectTriggerResolver::normalizedKey(binding.directKey))
            byKey.insert(*key, binding);
    }
    // Goes over the tiles rather than the bindings, so a tile whose binding is gone is reset as
    // well, and a bound key without a tile is ignored.
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        const auto bound = byKey.constFind(it.key());
        it.value()->configure(bound == byKey.cend() ? std::nullopt : std::optional(*bound));
    }
}

} // namespace quorvel

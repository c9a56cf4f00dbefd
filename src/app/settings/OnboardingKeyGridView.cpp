#include "app/settings/OnboardingKeyGridView.h"

#include "core/editor/KeyGridEditor.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/triggers/DirectTriggerResolver.h"

#include <QToolButton>

namespace quorvel {
namespace {

constexpr QSize tileSize { 43, 41 };
constexpr int gap = 5;
constexpr std::array<double, 4> rowIndentTiles { 0, 0.5, 0.85, 1.35 };

} // namespace

OnboardingKeyGridView::OnboardingKeyGridView(QWidget* parent)
    : QWidget(parent)
{
    const QList<QStringList>& rows = KeyGridEditor::keyboardRows();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < rows.at(row).size(); ++column) {
            const QString key = rows.at(row).at(column);
            auto* tile = new QToolButton(this);
            tile->setObjectName(QStringLiteral("onboardingKey-") + key);
            tile->setGeometry(static_cast<int>((rowIndentTiles[static_cast<std::size_t>(row)] + column)
                                  * (tileSize.width() + gap)),
                static_cast<int>(row * (tileSize.height() + gap)), tileSize.width(), tileSize.height());
            tile->setStyleSheet(
                QStringLiteral("QToolButton { border: 1px solid rgba(255,255,255,40); border-radius: 7px;"
                               " background: rgba(255,255,255,20); font-family: monospace; }"));
            connect(tile, &QToolButton::clicked, this, [this, key] {
                if (onSelectKey)
                    onSelectKey(key);
            });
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
    for (const ActionBinding& binding : bindings) {
        if (const std::optional<QString> key = DirectTriggerResolver::normalizedKey(binding.directKey))
            byKey.insert(*key, binding);
    }
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        const QString upper = it.key().toUpper();
        const auto bound = byKey.constFind(it.key());
        QToolButton* tile = it.value();
        if (bound == byKey.cend()) {
            tile->setText(upper);
            tile->setToolTip(L10n::tr(L10nKey::settingsKeyTileBindTooltipFormat, upper));
        } else {
            const QString title = L10n::displayTitle(*bound, L10n::current());
            tile->setText(upper + QStringLiteral("\n•"));
            tile->setToolTip(title);
        }
        tile->setAccessibleName(tile->toolTip());
    }
}

} // namespace quorvel

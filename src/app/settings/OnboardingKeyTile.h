#pragma once

#include "core/actions/ActionBinding.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>

#include <optional>

namespace quorvel {

// One key of the guide's key preview: a bound key shows its action's icon (on its badge colour
// when the action has one) under a small key caption in the top-right corner; an unbound key
// shows the key large in the middle. The bound action's title is the tooltip.
class OnboardingKeyTile : public QAbstractButton {
    Q_OBJECT

public:
    OnboardingKeyTile(const QString& key, QSize size, QWidget* parent = nullptr);

    // Shows the key with its binding, or as unbound.
    void configure(const std::optional<ActionBinding>& binding);
    bool isBound() const { return m_bound; }
    std::optional<QColor> badgeColour() const { return m_badge; }

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Return acts on the focused tile as Space does, rather than turning the guide's page.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_key;
    QSize m_size;
    bool m_bound = false;
    QIcon m_icon;
    std::optional<QColor> m_badge;
};

} // namespace quorvel

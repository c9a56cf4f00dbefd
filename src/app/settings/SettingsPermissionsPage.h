#pragma once

#include "app/settings/SettingsPageContext.h"
#include "app/settings/SettingsPageView.h"
#include "core/l10n/L10nKey.h"

#include <QTimer>

class QLabel;

namespace quorvel {

class StatusDotView;

// The permission tiers and what this desktop offers in their place: a readable screen for
// Screen Recording, synthetic and raw input for Accessibility. There is nothing to grant, so no
// Grant or Settings buttons; while the page shows, the checks run again every second.
class SettingsPermissionsPage : public SettingsPageView {
    Q_OBJECT

public:
    static constexpr int refreshIntervalMs = 1000;

    explicit SettingsPermissionsPage(const SettingsPageContext& context, QWidget* parent = nullptr);
    void refresh(std::optional<SettingsDefaultsKey> changedKey) override;
    void refreshStatus();

    bool isPolling() const { return m_poll.isActive(); }
    QLabel* screenStatusText() const { return m_screen.text; }
    QLabel* accessibilityStatusText() const { return m_accessibility.text; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct StatusRow {
        StatusDotView* dot = nullptr;
        QLabel* text = nullptr;
        QLabel* impact = nullptr;
    };
    QWidget* makeStatusRow(StatusRow& row);
    static void show(StatusRow& row, bool granted, L10nKey grantedText, L10nKey notGrantedText,
        L10nKey grantedImpact, L10nKey notGrantedImpact);

    SettingsPageContext m_context;
    StatusRow m_screen;
    StatusRow m_accessibility;
    QTimer m_poll;
};

} // namespace quorvel

#pragma once

#include "core/expiry/ExpiryAttentionSummary.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace quorvel {

class PanelToolbarButton;
class PanelToolbarHoverTipView;

// The panel's status line with its toolbar to the right: calculator, expiry tracker, keep
// awake, desktop icons and the menu button, each with a floating hover tip. The buttons report
// through the signals below; the owner tells the bar the switches' states. Main thread only.
class PanelStatusBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int tipShowDelayMs = 150;
    static constexpr int tipHideDelayMs = 60;

    explicit PanelStatusBar(QWidget* parent = nullptr);
    ~PanelStatusBar() override;

    // The status line; `settingsLink` tints the menu button in the accent colour, to point the
    // user at a setting the message asks for.
    void setStatus(const QString& text, bool settingsLink);
    // Rewrites the text only, leaving the menu button's tint, as refreshing the results does.
    void setStatusText(const QString& text);
    QString statusText() const;
    QLabel* statusLabel() const;

    // The calculator button shows only while its module is on: it would open nothing otherwise.
    void setCalculatorAvailable(bool available);
    bool calculatorAvailable() const;

    // Tints the keep-awake and desktop-icons buttons after their switches.
    void setInlineToggleStates(bool keepAwake, bool desktopIconsHidden);

    // Red while something has expired, the brand colour while something is due soon.
    void setExpiryAttentionSummary(const ExpiryAttentionSummary& summary);
    ExpiryAttentionSummary expiryAttentionSummary() const { return m_expiry; }
    QString expiryHoverTitle() const { return expiryHoverTitle(m_expiry); }
    static QString expiryHoverTitle(const ExpiryAttentionSummary& summary);

    // Re-applies every text of the toolbar in the current language.
    void refreshLocalizedChrome();
    void refreshToolbarToolTips();

    // The hover tip, shown after a short rest on a button and moved at once from button to
    // button. It lives in the host (by default this bar's window), above everything else.
    void setHoverTipHost(QWidget* host);
    PanelToolbarHoverTipView* hoverTip() const { return m_tip; }
    void toolbarHoverChanged(PanelToolbarButton* button, bool isHovering);
    void showToolbarHoverTip(PanelToolbarButton* button);
    void clearToolbarHoverState();
    const QTimer& pendingTipShow() const { return m_tipShowTimer; }
    const QTimer& pendingTipHide() const { return m_tipHideTimer; }

    // The toolbar actions, also reached by the panel's keyboard shortcuts.
    void openCalculatorFromStatus();
    void openExpiryFromStatus();
    void toggleKeepAwakeInline();
    void toggleDesktopIconsInline();
    void openSettingsFromStatus();
    void openSettingsDirectly();

    PanelToolbarButton* calculatorButton() const { return m_calculator; }
    PanelToolbarButton* expiryButton() const { return m_expiryButton; }
    PanelToolbarButton* keepAwakeButton() const { return m_keepAwake; }
    PanelToolbarButton* desktopIconsButton() const { return m_desktopIcons; }
    PanelToolbarButton* statusSettingsButton() const { return m_settings; }

signals:
    // Hides the panel; the calculator, expiry and settings actions leave the panel first.
    void panelDismissRequested();
    void calculatorRequested();
    void expiryRequested();
    void settingsRequested();
    // Pops the status-item menu up under the given button; the panel stays open beneath it.
    // While nothing listens, the menu button opens the settings instead.
    void statusMenuRequested(QWidget* anchor);
    // The receiver flips the switch and answers with setInlineToggleStates.
    void keepAwakeToggleRequested();
    void desktopIconsToggleRequested();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QList<PanelToolbarButton*> buttons() const;
    QWidget* tipHost() const;
    void hideTip();
    void dismissPanel();

    QLabel* m_status;
    PanelToolbarButton* m_calculator;
    PanelToolbarButton* m_expiryButton;
    PanelToolbarButton* m_keepAwake;
    PanelToolbarButton* m_desktopIcons;
    PanelToolbarButton* m_settings;
    QPointer<PanelToolbarHoverTipView> m_tip;
    QPointer<QWidget> m_tipHost;
    QPointer<PanelToolbarButton> m_hovered;
    QPointer<PanelToolbarButton> m_pendingTipButton;
    QTimer m_tipShowTimer;
    QTimer m_tipHideTimer;
    ExpiryAttentionSummary m_expiry;
};

} // namespace quorvel

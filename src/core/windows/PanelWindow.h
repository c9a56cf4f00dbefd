#pragma once

#include "core/actions/ActionBinding.h"
#include "core/expiry/ExpiryAttentionSummary.h"
#include "core/windows/FocusReturnTarget.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// The launcher panel as the shell drives it: shown and dismissed from the tray, hotkeys and
// launch presentation, and the one place every status text goes.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;

    virtual void showPanel() = 0;
    virtual void dismissPanel() = 0;
    virtual bool isVisible() const = 0;
    // `settingsLink` marks a problem the user can fix in the settings.
    virtual void setStatus(const QString& text, bool settingsLink) = 0;
    virtual QString statusMessage() const = 0;
    // Titles, placeholders and tooltips again, after a language change.
    virtual void refreshLocalizedChrome() = 0;

    // The next show opens in search mode whatever the open-mode setting says; that show clears it.
    virtual void setForceSearchOnNextShow(bool force) { (void)force; }
    // Switches a visible panel to search mode with `prefill` in the field.
    virtual void enterSearchMode(const QString& prefill) { (void)prefill; }
    // True while the search field of a visible panel takes the typing.
    virtual bool isSearchFieldEditing() const { return false; }
    // The toolbar's keep-awake and desktop-icon buttons show the switches as they are now.
    virtual void refreshInlineToggleStates() { }
    // The expiry button's tint and hover title.
    virtual void setExpiryAttentionSummary(const ExpiryAttentionSummary& summary) { (void)summary; }
    // The bindings changed elsewhere (settings, import): the grid and the results follow.
    virtual void updateBindings(const QList<ActionBinding>& bindings) { (void)bindings; }
    // A feature module was switched: hidden built-ins leave the grid and the results.
    virtual void refreshFeatureModules() { }
    // While the panel shows: the application it was opened over, which a global trigger acts on.
    virtual std::optional<FocusReturnTarget> focusReturnTarget() const { return std::nullopt; }
};

// Before the panel window exists: nothing is shown, but the status line is kept so the shell
// can still report it (tray tooltip, standard error).
class UnavailablePanelWindow final : public PanelWindow {
public:
    void showPanel() override { }
    void dismissPanel() override { }
    bool isVisible() const override { return false; }
    void setStatus(const QString& text, bool settingsLink) override
    {
        m_status = text;
        m_settingsLink = settingsLink;
    }
    QString statusMessage() const override { return m_status; }
    bool statusHasSettingsLink() const { return m_settingsLink; }
    void refreshLocalizedChrome() override { }

private:
    QString m_status;
    bool m_settingsLink = false;
};

// Bringing the panel's window to the front with the keyboard, from any application. Window
// managers focus a newly mapped window a moment after it is asked for; keys typed in that
// moment must still reach the panel, not the application the user came from.
class PanelActivation {
public:
    virtual ~PanelActivation() = default;
    // Before the window maps: from now on every key goes to `window`.
    virtual void prepare(quint64 window) = 0;
    // After it was asked to map: the window manager is asked to activate it.
    virtual void activate(quint64 window) = 0;
    // The window has the focus, or was hidden: keys go their normal way again.
    virtual void finish() = 0;
    // True while the window system still gives `window` the keyboard focus. The toolkit can
    // report a focus loss that never happened (its focus-out timer runs out on a starved
    // machine), and the panel must not hide for that.
    virtual bool holdsFocus(quint64 window) const
    {
        (void)window;
        return false;
    }
    // `handler` runs on the main thread, after the toolkit has seen it, each time the window
    // system gives the focus to the window last prepared.
    virtual void setFocusGainedHandler(std::function<void()> handler) { (void)handler; }
};

// Without a window system that routes keys by focus (offscreen): the toolkit's own activation.
class UnavailablePanelActivation final : public PanelActivation {
public:
    void prepare(quint64) override { }
    void activate(quint64) override { }
    void finish() override { }
};

} // namespace quorvel

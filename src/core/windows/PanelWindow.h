#pragma once

#include <QString>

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

} // namespace quorvel

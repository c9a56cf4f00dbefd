#pragma once

#include "app/settings/SettingsPageContext.h"
#include "app/settings/SettingsPageView.h"
#include "core/settings/SettingsPage.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QScrollArea;

namespace quorvel {

class BindingEditorCoordinator;
class PreferenceStore;
class SettingsSidebar;

// The settings window: the sidebar and one scrolling page, rebuilt on every page switch. It
// observes the settings and brings the shown page in line after every change, whoever made it.
// Ctrl+1 to Ctrl+7 switch pages, also while a text field has the focus. The frame is kept under
// "QuorvelSettings" and restored only onto a screen that still exists; the page under its id.
// Closing only hides it. Main thread.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* frameDefaultsKey = "QuorvelSettings";

    explicit SettingsWindow(const SettingsPageContext& context, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Without a page the current one stays and is brought up to date.
    void show(std::optional<SettingsPage> page = std::nullopt);
    void selectPage(SettingsPage page);
    // nothing: everything changed (the bindings were replaced elsewhere).
    void refreshFromSettings(std::optional<SettingsDefaultsKey> changedKey);
    // The Keys page's status line says it too, when that page is shown.
    void showImported(const QString& text);

    SettingsPage selectedPage() const { return m_selectedPage; }
    SettingsPageView* currentPage() const { return m_page; }
    SettingsSidebar* sidebar() const { return m_sidebar; }

signals:
    // What the sidebar and the pages ask the application to do.
    void aboutRequested();
    void supportRequested();
    void onboardingRequested();
    void updaterAutoCheckChanged(bool on);
    void revealBindingsRequested();
    void exportBindingsRequested();
    void importBindingsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps the page as tall as its contents need at its width, wrapped notes included.
    void fitPageHeight();
    SettingsPageView* makePage(SettingsPage page);
    void restoreFrame();
    void saveFrame();
    PreferenceStore& preferences() const;

    SettingsPageContext m_context;
    std::unique_ptr<BindingEditorCoordinator> m_coordinator;
    SettingsSidebar* m_sidebar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<SettingsPageView> m_page;
    SettingsPage m_selectedPage = SettingsPage::general;
    bool m_frameRestored = false;
};

} // namespace quorvel

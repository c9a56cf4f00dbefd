#pragma once

#include <QProcessEnvironment>

#include <memory>

namespace quorvel {

class ActionWiring;
class AnnotationWiring;
class AppServices;
class BindingsWiring;
class CaptureWiring;
class ClipboardWiring;
class DeskToolsWiring;
class ExpiryWiring;
class PanelWiring;
class PlatformServices;
class RecordingWiring;
class SettingsModel;
class SettingsWiring;
class StatusWiring;

// The composition root: the subsystems of the running application, built in this order and
// destroyed in the reverse one. Each owns its services and windows, registers its built-in
// actions with the router and follows language and settings changes itself; a later subsystem
// may use an earlier one. Each receives only the parts of the platform it uses.
class AppEnvironment {
public:
    AppEnvironment(
        SettingsModel& settings, const QProcessEnvironment& environment, PlatformServices& platform);
    ~AppEnvironment();
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;

    AppServices& services() const { return *m_services; }
    StatusWiring& status() const { return *m_status; }
    BindingsWiring& bindings() const { return *m_bindings; }
    CaptureWiring& capture() const { return *m_capture; }
    AnnotationWiring& annotation() const { return *m_annotation; }
    ClipboardWiring& clipboard() const { return *m_clipboard; }
    ActionWiring& actions() const { return *m_actions; }
    PanelWiring& panel() const { return *m_panel; }
    ExpiryWiring& expiry() const { return *m_expiry; }
    DeskToolsWiring& deskTools() const { return *m_deskTools; }
    SettingsWiring& settingsWindows() const { return *m_settings; }
    RecordingWiring& recording() const { return *m_recording; }

private:
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<StatusWiring> m_status;
    std::unique_ptr<BindingsWiring> m_bindings;
    std::unique_ptr<CaptureWiring> m_capture;
    std::unique_ptr<AnnotationWiring> m_annotation;
    std::unique_ptr<ClipboardWiring> m_clipboard;
    std::unique_ptr<ActionWiring> m_actions;
    std::unique_ptr<PanelWiring> m_panel;
    std::unique_ptr<ExpiryWiring> m_expiry;
    std::unique_ptr<DeskToolsWiring> m_deskTools;
    std::unique_ptr<SettingsWiring> m_settings;
    std::unique_ptr<RecordingWiring> m_recording;
};

} // namespace quorvel

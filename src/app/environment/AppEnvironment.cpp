/*
 * Builds the application's subsystems and passes each the shared services, the platform and the
 * earlier subsystems it depends on. All the work is in the constructor's initialiser list; the
 * class then only holds the results.
 */
#include "app/environment/AppEnvironment.h"

#include "app/actions/ActionWiring.h"
#include "app/annotation/AnnotationWiring.h"
#include "app/bindings/BindingsWiring.h"
#include "app/capture/CaptureWiring.h"
#include "app/clipboard/ClipboardWiring.h"
#include "app/desk/DeskToolsWiring.h"
#include "app/environment/AppServices.h"
#include "app/environment/PlatformServices.h"
#include "app/expiry/ExpiryWiring.h"
#include "app/panel/PanelWiring.h"
#include "app/recording/RecordingWiring.h"
#include "app/settings/SettingsWiring.h"
#include "app/status/StatusWiring.h"

namespace quorvel {

// Members are built in the order the header declares them, whatever the order of this list. A
// subsystem dereferenced here must therefore be declared earlier: the panel takes the bindings,
// actions, clipboard and status, so those four have to stand above it.
AppEnvironment::AppEnvironment(
    SettingsModel& settings, const QProcessEnvironment& environment, PlatformServices& platform)
    : m_services(std::make_unique<AppServices>(settings, environment, platform))
    , m_status(std::make_unique<StatusWiring>(*m_services, platform))
    , m_bindings(std::make_unique<BindingsWiring>(*m_services, platform))
    , m_capture(std::make_unique<CaptureWiring>(*m_services, platform, platform))
    , m_annotation(std::make_unique<AnnotationWiring>(*m_services, platform, platform, *m_capture))
    , m_clipboard(std::make_unique<ClipboardWiring>(*m_services, platform, platform, *m_annotation))
    , m_actions(std::make_unique<ActionWiring>(*m_services, platform, platform, platform, *m_capture))
    , m_panel(std::make_unique<PanelWiring>(
          *m_services, platform, platform, *m_bindings, *m_actions, *m_clipboard, *m_status))
    , m_expiry(std::make_unique<ExpiryWiring>(*m_services, platform, platform))
    , m_deskTools(std::make_unique<DeskToolsWiring>(*m_services, platform, *m_clipboard))
    , m_settings(std::make_unique<SettingsWiring>(*m_services, platform, *m_bindings, *m_panel))
    , m_recording(std::make_unique<RecordingWiring>(*m_services, platform, platform, platform, *m_capture))
{
}

// Defined here because unique_ptr needs the complete types to delete them, and the header only
// forward-declares them.
AppEnvironment::~AppEnvironment() = default;

} // namespace quorvel

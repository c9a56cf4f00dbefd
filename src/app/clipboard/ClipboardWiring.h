#pragma once

#include "core/shell/AppTerminationGate.h"
#include "core/windows/FocusReturnTarget.h"

#include <QObject>

#include <memory>
#include <optional>

namespace quorvel {

class ClipboardPlatform;
class EnginePlatform;
class AnnotationWiring;
class AppServices;
class AutoPasteCoordinator;
class ClipboardHistoryWindow;
class ClipboardMonitor;
class ClipboardPasteboard;

// Clipboard history: the monitor on the system clipboard (the actions share the adapter), its
// lifecycle under the launch policy and the module switch, and the flush the quit gate waits for;
// the history window (Super+X) and the auto-paste coordinator, both made when it first opens.
// Its "Pin to Screen" makes a floating pin of the annotation subsystem.
class ClipboardWiring : public QObject {
    Q_OBJECT

public:
    ClipboardWiring(AppServices& services, ClipboardPlatform& clipboardPlatform,
        EnginePlatform& enginePlatform, AnnotationWiring& annotation);
    ~ClipboardWiring() override;

    ClipboardMonitor& monitor() { return *m_monitor; }
    void flushHistory(AppTerminationGate::FlushCompletion completion);
    // A number copied moments ago that a calculation starting with an operator carries on from.
    std::optional<double> freshlyCopiedNumber() const;
    // Nothing until the history was first opened.
    ClipboardHistoryWindow* historyWindow() const { return m_window.get(); }
    void showClipboardHistory(const std::optional<FocusReturnTarget>& focusReturnTarget);

private:
    void syncMonitorLifecycle();
    void makeHistoryWindow();
    void makeAutoPasteCoordinator();

    AppServices& m_services;
    ClipboardPlatform& m_clipboardPlatform;
    EnginePlatform& m_enginePlatform;
    AnnotationWiring& m_annotation;
    std::shared_ptr<ClipboardPasteboard> m_pasteboard;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    const bool m_monitoringAllowed;
    std::optional<bool> m_previousCollectionState;
    std::unique_ptr<AutoPasteCoordinator> m_coordinator;
    std::unique_ptr<ClipboardHistoryWindow> m_window;
    std::optional<FocusReturnTarget> m_openedOver;
};

} // namespace quorvel

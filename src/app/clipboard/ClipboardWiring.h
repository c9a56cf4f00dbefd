#pragma once

#include "shell/AppTerminationGate.h"

#include <QObject>

#include <memory>
#include <optional>

namespace quorvel {

class AppServices;
class ClipboardMonitor;
class ClipboardPasteboard;

// Clipboard history: the monitor on the system clipboard (the actions share the adapter), its
// lifecycle under the launch policy and the module switch, and the flush the quit gate waits for.
class ClipboardWiring : public QObject {
    Q_OBJECT

public:
    explicit ClipboardWiring(AppServices& services);
    ~ClipboardWiring() override;

    ClipboardMonitor& monitor() { return *m_monitor; }
    void flushHistory(AppTerminationGate::FlushCompletion completion);
    // A number copied moments ago that a calculation starting with an operator carries on from.
    std::optional<double> freshlyCopiedNumber() const;

private:
    void syncMonitorLifecycle();

    AppServices& m_services;
    std::shared_ptr<ClipboardPasteboard> m_pasteboard;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    const bool m_monitoringAllowed;
    std::optional<bool> m_previousCollectionState;
};

} // namespace quorvel

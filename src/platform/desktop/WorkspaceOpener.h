#pragma once

#include "core/execution/URLOpening.h"
#include "core/foundation/WorkQueue.h"

#include <QString>

#include <functional>

namespace quorvel {

// Opens through the desktop's own handlers (GIO). A file URL of a `.desktop` file is the
// application it describes: when it already runs, `activateRunning` brings it to the front;
// otherwise it is launched without waiting for it to start. Every other URL (folders,
// documents, web links) goes to the default handler of its type. Nothing is ever handed to a
// shell. Launches run side by side on a queue the opener holds; its end waits for the launches
// under way.
class WorkspaceOpener final : public URLOpening {
public:
    // Given the entry's path, true when a running instance was brought to the front.
    using RunningActivation = std::function<bool(const QString& desktopEntryPath)>;

    explicit WorkspaceOpener(RunningActivation activateRunning = {})
        : m_activateRunning(std::move(activateRunning))
    {
    }

    bool open(const QUrl& url) override;
    // Any other entry goes to the default handler, which shows it as the file it is.
    bool openAsDocument(const QUrl& url) override;

    static bool isDesktopEntry(const QUrl& url);
    // Where the desktop runs an entry it is handed: installed in an applications folder of the
    // base directories, or marked executable by its owner.
    static bool isTrustedDesktopEntry(const QString& path);

private:
    bool launchDesktopEntry(const QString& path);
    static bool openWithDefaultHandler(const QUrl& url);

    RunningActivation m_activateRunning;
    WorkQueue m_launches { QStringLiteral("com.quorvel.launches"), WorkQueue::sideBySide() };
};

} // namespace quorvel

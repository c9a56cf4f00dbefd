#pragma once

#include "execution/URLOpening.h"

namespace quorvel {

// Opens through the desktop's own handlers (GIO). A file URL of a `.desktop` file is the
// application it describes and is launched without waiting for it to start; every other URL
// (folders, documents, web links) goes to the default handler of its type. Nothing is ever
// handed to a shell.
class WorkspaceOpener final : public URLOpening {
public:
    bool open(const QUrl& url) override;

    static bool isDesktopEntry(const QUrl& url);

private:
    static bool launchDesktopEntry(const QString& path);
    static bool openWithDefaultHandler(const QUrl& url);
};

} // namespace quorvel

#pragma once

#include <QUrl>

namespace quorvel {

// Opens URLs and file URLs with whatever the desktop uses for them.
class URLOpening {
public:
    virtual ~URLOpening() = default;
    // True when the desktop accepted the URL for opening. Never throws.
    virtual bool open(const QUrl& url) = 0;
    // A web address or folder the user bound as such, not as an application: a local desktop
    // entry there starts its program only where the desktop itself would start it.
    virtual bool openAsDocument(const QUrl& url) { return open(url); }

protected:
    URLOpening() = default;
    URLOpening(const URLOpening&) = default;
    URLOpening& operator=(const URLOpening&) = default;
};

// Without a desktop to hand URLs to: nothing opens.
class UnavailableURLOpener final : public URLOpening {
public:
    bool open(const QUrl&) override { return false; }
};

} // namespace quorvel

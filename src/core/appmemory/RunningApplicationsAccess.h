#pragma once

#include "core/appmemory/ApplicationMemoryTypes.h"
#include "core/appmemory/ApplicationQuitState.h"

#include <QString>

#include <QImage>

#include <functional>

namespace quorvel {

// What the resource window may learn about and ask of the running applications, each keyed by
// the application's bundle path. Where no session lists applications, every function answers
// nothing running and every request is rejected.
struct RunningApplicationsAccess {
    ApplicationMemoryReaders readers;
    // Asks every instance to quit normally; never forces.
    std::function<ApplicationQuitRequestOutcome(const QString& bundlePath)> requestNormalQuit;
    // A theme icon name or an icon file; empty when the application names none.
    std::function<QString(const QString& bundlePath)> iconName;
    // The icon a window of the application carries itself, for one without an entry icon; null
    // when none does.
    std::function<QImage(const QString& bundlePath)> windowIcon;

    static RunningApplicationsAccess none();
};

} // namespace quorvel

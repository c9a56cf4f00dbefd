#pragma once

#include "core/settings/PreferenceFileStore.h"
#include "support/EventWait.h"

#include <QObject>

#include <optional>

// The preferences file is written behind the setters: a test that reads it, or that waits for a
// write's outcome, first waits for the writer. Whether every change made so far was written (or
// failed) within `timeoutMs`; main-thread events are served meanwhile.
inline bool waitForPreferenceWrites(quorvel::PreferenceFileStore& store, int timeoutMs = 10000)
{
    QObject context;
    bool done = false;
    store.flush(&context, [&done](const std::optional<QString>&) { done = true; });
    return processEventsUntil([&done] { return done; }, timeoutMs);
}

#pragma once

#include <QString>

#include <functional>

namespace quorvel {

// One line per event on standard error, where the journal collects it. Each subsystem
// writes with its own fixed prefix so that lines can be found with grep.
class SystemLog {
public:
    static constexpr const char* hotkeyRegistrationFailed = "Quorvel hotkey registration failed: ";
    static constexpr const char* keyboardGuardUnavailable = "Quorvel keyboard guard unavailable: ";
    static constexpr const char* keyboardLetGo = "Quorvel keyboard let go: ";
    static constexpr const char* clipboardHistorySaveFailed = "Quorvel clipboard-history save failed: ";
    static constexpr const char* clipboardImageSaveFailed = "Quorvel clipboard image save failed: ";
    static constexpr const char* clipboardOrphanCleanupFailed
        = "Quorvel clipboard orphan image cleanup failed: ";
    static constexpr const char* clipboardWriteNotTaken = "Quorvel clipboard write not taken: ";
    static constexpr const char* clipboardOrphanScanFailed = "Quorvel clipboard orphan scan failed: ";
    static constexpr const char* bootstrapSmokeFailed = "Quorvel bootstrap smoke failed: ";
    static constexpr const char* moduleUnavailable = "Quorvel module unavailable: ";
    static constexpr const char* threadUnavailable = "Quorvel thread unavailable: ";

    static void write(const char* prefix, const QString& detail);

    // Tests capture lines here instead of standard error; an empty function restores it.
    using Sink = std::function<void(const QString& line)>;
    static void setSink(Sink sink);
};

} // namespace quorvel

#pragma once

#include <QString>

namespace quorvel {

class SettingsModel;

// The short plain-text report the user pastes into a support message: version, system,
// permissions, trigger settings, how many keys are bound and which modules are on. It holds no
// bindings, paths or other user content.
namespace SupportDiagnostics {

// What the report reads from the platform, passed in so the text is decided headless.
struct PlatformFacts {
    QString shortVersion; // empty reads "?"
    QString buildVersion; // empty reads "?"
    QString systemVersion; // e.g. "Debian GNU/Linux 12 (bookworm)"
    bool hasNotch = false;
    bool screenRecordingGranted = true;
    bool accessibilityGranted = true;
};

// Ten lines joined by "\n", no trailing newline.
QString report(const SettingsModel& settings, int boundKeys, int totalKeys, const PlatformFacts& facts);

} // namespace SupportDiagnostics

} // namespace quorvel

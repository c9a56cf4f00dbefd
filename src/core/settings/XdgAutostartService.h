#pragma once

#include "core/settings/AutostartEntry.h"
#include "core/settings/LaunchAtLoginServicing.h"

#include <functional>

namespace quorvel {

// Launch at login through the desktop's autostart folder. Switching on writes the user's entry
// atomically (mode 0644) with the program's path quoted for the entry; switching off removes the
// user's entry, or hides a system-wide one with an entry of its own. No shell is involved.
class XdgAutostartService final : public LaunchAtLoginServicing {
public:
    // `openFolder` shows a folder in the file manager.
    XdgAutostartService(AutostartEntry::Folders folders, QString executablePath,
        std::function<void(const QString&)> openFolder);

    LaunchAtLoginStatus status() const override;
    std::optional<QString> registerItem() override;
    void unregisterItem(Completion completion) override;
    void openLoginItemSettings() override;

    QString userEntryPath() const;

private:
    std::optional<QString> write(const QByteArray& bytes);

    const AutostartEntry::Folders m_folders;
    const QString m_executablePath;
    const QString m_programName;
    std::function<void(const QString&)> m_openFolder;
};

// Whether the running copy is an installed release that may start at login: a program named
// "ombril" directly inside /usr/bin, /usr/local/bin, /opt/ombril/bin or ~/.local/bin. A copy run
// from a build folder must never leave an entry pointing at it.
namespace LaunchAtLoginRuntime {
bool contextIsValid(const QString& executablePath, const QString& home);
} // namespace LaunchAtLoginRuntime

} // namespace quorvel

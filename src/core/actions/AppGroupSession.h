#pragma once

#include <QSet>
#include <QString>

namespace quorvel {

// The application groups this process has opened and not closed since launch, by binding id.
// Held in memory only, so after a restart no group counts as open. Main thread only.
class AppGroupSession {
public:
    AppGroupSession() = default;
    AppGroupSession(const AppGroupSession&) = delete;
    AppGroupSession& operator=(const AppGroupSession&) = delete;

    bool isOpen(const QString& bindingID) const { return m_openGroupIDs.contains(bindingID); }
    void markOpened(const QString& bindingID) { m_openGroupIDs.insert(bindingID); }
    void markClosed(const QString& bindingID) { m_openGroupIDs.remove(bindingID); }

private:
    QSet<QString> m_openGroupIDs;
};

} // namespace quorvel

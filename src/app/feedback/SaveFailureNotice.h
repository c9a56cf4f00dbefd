#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

class AppServices;

// Tells the user that something they made or changed was not written to disk: in the panel's
// status line, where it stays until the next status, and as a receipt, which they see at once.
// Main thread.
class SaveFailureNotice {
public:
    static void show(AppServices& services, const QString& text);
    // The data files a start could not read, in one receipt that names each of them; where each
    // lies and where its copy went are written to the system log. Returns the same on one line,
    // for the launch's status line, which the launch writes after the chords are registered.
    static QString showAtStart(const QStringList& notices);
};

} // namespace quorvel

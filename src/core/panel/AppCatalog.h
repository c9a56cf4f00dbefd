#pragma once

#include "core/l10n/ResolvedAppLanguage.h"
#include "core/panel/InstalledApp.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quorvel {

// Lists the applications installed for the user from the XDG application folders.
class AppCatalog {
public:
    // Where and for whom to look; tests give their own folders.
    struct Environment {
        QStringList applicationFolders; // earlier folders win for the same desktop-file id
        QStringList currentDesktops; // XDG_CURRENT_DESKTOP split at ":"
        QString locale; // picks Name[locale]

        // $XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS with "applications" appended,
        // with the XDG defaults for unset or empty variables.
        static Environment fromProcess(const QProcessEnvironment& environment, ResolvedAppLanguage language);
    };

    // The locale whose Name[...] is shown for the interface language.
    static QString localeFor(ResolvedAppLanguage language);

    // Blocking file-system work: call it off the main thread. Every .desktop file below each
    // folder counts, subfolders included; the first folder holding a desktop-file id decides
    // that application, even when it hides it. The listed applications come sorted by name,
    // ignoring case. Unreadable folders and files are skipped; never fails.
    static InstalledAppList installedApps(const Environment& environment);

    // What changes when an entry is added, removed, renamed or edited in the folders: the
    // modification time and size of each entry file and folder, or its absence, hashed. Blocking,
    // but cheap next to a scan: nothing is read. An entry changed in the last moments makes the
    // stamp unlike any other, since a change within the same clock tick would leave its time as
    // it is.
    static QByteArray entriesStamp(const Environment& environment);

private:
    static void scanFolder(const QString& folder, const Environment& environment, QSet<QString>& seenIDs,
        InstalledAppList& apps);
};

} // namespace quorvel

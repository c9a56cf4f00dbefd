#pragma once

#include <QList>
#include <QString>

namespace quorvel {

// One installed application: a listed .desktop file. Shared by the panel's application search
// and the binding editor's application picker.
struct InstalledApp {
    QString name; // in the language asked for
    QString path; // the .desktop file as found by the scan
    QString icon; // the Icon key: a theme icon name or an absolute path; empty when none
    QString desktopFileID; // the path below its applications folder, "/" turned into "-"

    friend bool operator==(const InstalledApp&, const InstalledApp&) = default;
};

using InstalledAppList = QList<InstalledApp>;

} // namespace quorvel

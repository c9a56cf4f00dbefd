#pragma once

#include <QProcess>
#include <QString>

namespace x11kit {

// Another application's window (an xterm titled `title`), made active in front; it ends with the
// object.
struct OtherApplication {
    QProcess xterm;
    quint32 window = 0; // 0 when it never came up

    explicit OtherApplication(const QString& title = QStringLiteral("focus-target"));
    ~OtherApplication();
    OtherApplication(const OtherApplication&) = delete;
    OtherApplication& operator=(const OtherApplication&) = delete;
};

} // namespace x11kit

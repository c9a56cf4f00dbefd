#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// Where a render goes for a person to look at: screenshots/<name>.png beside the test executable.
inline QString screenshotPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + u'/' + name + QStringLiteral(".png");
}

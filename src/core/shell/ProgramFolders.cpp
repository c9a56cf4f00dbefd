/*
 * Builds the paths of helper programs and engine modules from the executable's folder and relative
 * folders fixed at build time.
 */
#include "core/shell/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

QString ProgramFolders::helperProgram(const QString& executableFolder, const QString& name)
{
    const QString installed = QDir::cleanPath(
        executableFolder + QStringLiteral("/" QUORVEL_HELPER_FOLDER_FROM_BINARIES "/") + name);
    if (QFileInfo(installed).isExecutable())
        return installed;
    // Returned without a test, so a caller can get a path where no program lies.
    return executableFolder + QLatin1Char('/') + name;
}

QStringList ProgramFolders::moduleFolders(const QString& executableFolder)
{
    return { executableFolder + QStringLiteral("/modules"),
        QDir::cleanPath(executableFolder + QStringLiteral("/" QUORVEL_MODULE_FOLDER_FROM_BINARIES)) };
}

} // namespace quorvel

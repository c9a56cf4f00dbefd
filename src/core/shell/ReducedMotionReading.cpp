/*
 * Works out whether motion is reduced from GNOME's state and Plasma's factor. kdeGlobalsFiles()
 * lists the paths, the file-list overload of animationDurationFactor() reads them in that order,
 * and the text overload parses each until one yields a factor. reducesMotion() then weighs that
 * factor against GNOME's state, and plasmaDecides() tells a caller beforehand whether the files
 * matter.
 */
#include "core/shell/ReducedMotionReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace quorvel::ReducedMotionReading {

namespace {

// kdeglobals holds a few kilobytes; anything past this is not worth the main thread's time.
constexpr qint64 largestKdeGlobals = 1 << 20;

// KConfig marks a group or key as locked with a suffix such as "[$i]"; it names the same one.
QStringView withoutLockMarks(QStringView name)
{
    // Peels one mark per turn: "[KDE][$i]" becomes "[KDE]", which still ends in a bracket but
    // holds no "[$", so the loop breaks.
    while (name.endsWith(QLatin1Char(']'))) {
        const qsizetype open = name.lastIndexOf(QLatin1StringView("[$"));
        if (open < 0)
            break;
        name = name.left(open).trimmed();
    }
    return name;
}

} // namespace

std::optional<double> animationDurationFactor(const QString& kdeGlobalsText)
{
    bool inKdeGroup = false;
    std::optional<double> factor;
    for (QStringView line : QStringView(kdeGlobalsText).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inKdeGroup = withoutLockMarks(line) == QLatin1StringView("[KDE]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inKdeGroup || equals < 0
            || withoutLockMarks(line.left(equals).trimmed()) != QLatin1StringView("AnimationDurationFactor"))
            continue;
        bool isNumber = false;
        const double value = line.mid(equals + 1).trimmed().toDouble(&isNumber);
        // The last entry wins within a file, as KConfig reads it.
        factor = isNumber && std::isfinite(value) && value >= 0 ? std::optional(value) : std::nullopt;
    }
    return factor;
}

std::optional<double> animationDurationFactor(const QStringList& kdeGlobalsFiles)
{
    for (const QString& path : kdeGlobalsFiles) {
        const QFileInfo info(path);
        // The size is tested before opening, so an oversized file is never read.
        if (!info.isFile() || info.size() > largestKdeGlobals)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Tests whether a factor is there, not its value: 0 is an answer and ends the search.
        if (const std::optional<double> factor
            = animationDurationFactor(QString::fromUtf8(file.read(largestKdeGlobals))))
            return factor;
    }
    return std::nullopt;
}

QStringList kdeGlobalsFiles(const QProcessEnvironment& environment)
{
    const auto folder = [](const QString& value, const QString& fallback) {
        // An unset variable is empty, thus not absolute, and takes the fallback as a relative one
        // does.
        return QDir::isAbsolutePath(value) ? value : fallback;
    };
    QStringList files { folder(environment.value(QStringLiteral("XDG_CONFIG_HOME")),
                            environment.value(QStringLiteral("HOME")) + QStringLiteral("/.config"))
        + QStringLiteral("/kdeglobals") };
    QStringList systemFolders
        = environment.value(QStringLiteral("XDG_CONFIG_DIRS")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Only a list without entries brings in the default; relative entries are skipped below and do
    // not.
    if (systemFolders.isEmpty())
        systemFolders = { QStringLiteral("/etc/xdg") };
    for (const QString& systemFolder : systemFolders)
        if (QDir::isAbsolutePath(systemFolder))
            files.append(systemFolder + QStringLiteral("/kdeglobals"));
    return files;
}

bool plasmaDecides(GnomeAnimations gnome)
{
    return gnome == GnomeAnimations::notInstalled || gnome == GnomeAnimations::onByDefault;
}

bool reducesMotion(GnomeAnimations gnome, std::optional<double> plasmaFactor)
{
    if (gnome == GnomeAnimations::off)
        return true;
    // An empty optional never equals 0.0, and neither does a small factor such as 0.25, so both
    // keep motion on.
    return plasmaDecides(gnome) && plasmaFactor == 0.0;
}

} // namespace quorvel::ReducedMotionReading

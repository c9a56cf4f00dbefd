/*
 * Composes and reads the desktop entry that starts the program at login, and works out from the
 * entries on disk whether it will. Going out, quotedExecArgument makes a path fit for an Exec line
 * and enabledEntry sets it into the entry's text. Coming in, the layers come off in reverse: parse
 * removes the string escapes, execArguments the quoting, and runsProgram compares the program's
 * file name. status picks the first folder that holds the entry and leaves the judgement to
 * statusOfFile. No state is kept between calls, and nothing is written to disk here.
 */
#include "core/settings/AutostartEntry.h"

#include "core/foundation/DataFile.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::AutostartEntry {
namespace {

// One character of this set puts the whole argument in quotes; the four of the next set also need
// a backslash inside them.
const QString reservedCharacters = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString escapedInQuotes = QStringLiteral("\"`$\\");

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// The general string escapes of a desktop entry value come off before the Exec quoting does.
QString unescapedValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out.append(QLatin1Char(' '));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case '\\':
            out.append(QLatin1Char('\\'));
            break;
        default:
            // An unknown escape keeps its backslash, so the "\$" of an Exec value still reaches
            // execArguments whole.
            out.append(c);
            out.append(next);
        }
    }
    return out;
}

struct Entry {
    QString type;
    QString exec;
    bool hidden = false;
};

// A key given twice keeps its last value, and a missing one leaves an empty text or false. Nothing
// is returned when the main group never appears.
std::optional<Entry> parse(const QByteArray& bytes)
{
    Entry entry;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        // Other groups may carry an Exec of their own, which must not replace the entry's.
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Trimming comes before unescaping, so a space written as "\s" at either end survives.
        const QString value = unescapedValue(line.mid(equals + 1).trimmed());
        if (key == QStringLiteral("Type"))
            entry.type = value;
        else if (key == QStringLiteral("Exec"))
            entry.exec = value;
        else if (key == QStringLiteral("Hidden"))
            entry.hidden = value == QStringLiteral("true");
    }
    if (!sawMainGroup)
        return std::nullopt;
    return entry;
}

// Compares file names without their folders. "env A=1 B=2 /opt/x/prog" skips indexes 0 to 2 and
// compares "prog"; "env A=1" runs out of arguments and gives false.
bool runsProgram(const QString& execValue, const QString& programName)
{
    const std::optional<QStringList> arguments = execArguments(execValue);
    if (!arguments || arguments->isEmpty())
        return false;
    qsizetype program = 0;
    // `env NAME=value … program`
    if (QFileInfo(arguments->at(0)).fileName() == QStringLiteral("env")) {
        program = 1;
        while (program < arguments->size() && arguments->at(program).contains(QLatin1Char('=')))
            ++program;
    }
    return program < arguments->size() && QFileInfo(arguments->at(program)).fileName() == programName;
}

} // namespace

// Two layers of escaping are put on, the quoting first. The path "/opt/a $b" becomes "/opt/a \$b"
// in quotes, and then "/opt/a \\$b", which is what the file holds. Text that needs no quotes holds
// no backslash either, so it can leave before the second layer.
std::optional<QString> quotedExecArgument(const QString& argument)
{
    QString body;
    // An empty argument must be written as a pair of quotes, or it would vanish from the line.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        if (isControl(c) && c != QLatin1Char('\t'))
            return std::nullopt;
        if (reservedCharacters.contains(c))
            needsQuotes = true;
        if (c == QLatin1Char('%'))
            body.append(QLatin1Char('%'));
        body.append(c);
    }
    if (!needsQuotes)
        return body;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : body) {
        if (escapedInQuotes.contains(c))
            quoted.append(QLatin1Char('\\'));
        quoted.append(c);
    }
    quoted.append(QLatin1Char('"'));
    // The string escape of the value itself: every backslash doubles once more.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return quoted;
}

std::optional<QStringList> execArguments(const QString& execValue)
{
    // inArgument is kept apart from current so that an empty pair of quotes still counts as an
    // argument. Quoted and plain pieces that touch join into one: a"b c"d gives "ab cd".
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < execValue.size(); ++i) {
        const QChar c = execValue.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < execValue.size()
                && escapedInQuotes.contains(execValue.at(i + 1))) {
                // Inside quotes a backslash is dropped only before one of the four escaped
                // characters; before any other it stays as text.
                current.append(execValue.at(++i));
            } else {
                current.append(c);
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument)
                arguments.append(std::exchange(current, QString()));
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('"'))
            inQuotes = true;
        else if (c == QLatin1Char('%') && i + 1 < execValue.size() && execValue.at(i + 1) == QLatin1Char('%'))
            current.append(execValue.at(++i));
        else
            current.append(c);
    }
    // A quote left open makes the whole value malformed, not just its last argument.
    if (inQuotes)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    return arguments;
}

std::optional<QByteArray> enabledEntry(const QString& executablePath)
{
    const std::optional<QString> program = quotedExecArgument(executablePath);
    if (!program)
        return std::nullopt;
    // Both values go in through a single arg call, so a "%1" within the path is not taken for a
    // placeholder.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Ombril\n"
                                        "Comment=Keyboard launcher\n"
                                        "Exec=env %1 %2\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(QLatin1StringView(launchOriginAssignment), *program);
    return text.toUtf8();
}

// It needs no Exec: the entry works by having the same file name in the user's folder, where it is
// found before a system-wide one.
QByteArray hiddenEntry()
{
    return QByteArrayLiteral("[Desktop Entry]\nType=Application\nName=Ombril\nHidden=true\n");
}

Folders Folders::fromEnvironment(const QString& home, const QString& configHome, const QString& configDirs)
{
    Folders folders;
    // An empty or relative path counts as not set. The same holds for the system list: "/a:b:/c"
    // keeps "/a" and "/c", and a list with no absolute path falls back to the default.
    const QString userConfig
        = QDir::isAbsolutePath(configHome) ? configHome : home + QStringLiteral("/.config");
    folders.user = QDir::cleanPath(userConfig + QStringLiteral("/autostart"));
    QStringList systemConfig;
    for (const QString& folder : configDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            systemConfig.append(folder);
    }
    if (systemConfig.isEmpty())
        systemConfig.append(QStringLiteral("/etc/xdg"));
    for (const QString& folder : systemConfig)
        folders.system.append(QDir::cleanPath(folder + QStringLiteral("/autostart")));
    return folders;
}

LaunchAtLoginStatus statusOfFile(const QString& path, const QString& programName)
{
    const DataFile::Read read = DataFile::read(path, largestEntryBytes);
    if (read.state == DataFile::State::absent)
        return LaunchAtLoginStatus::notRegistered;
    // A read failure is kept apart from absence, because the entry may well be in effect.
    if (read.state == DataFile::State::unreadable)
        return LaunchAtLoginStatus::unknown;
    const std::optional<Entry> entry = parse(read.bytes);
    if (!entry || entry->hidden || entry->type != QStringLiteral("Application")
        || !runsProgram(entry->exec, programName))
        return LaunchAtLoginStatus::notRegistered;
    return LaunchAtLoginStatus::enabled;
}

// The first folder with the file decides, even when its entry is hidden, unreadable or runs
// another program; later folders are then not looked at.
LaunchAtLoginStatus status(const Folders& folders, const QString& programName)
{
    QStringList candidates { folders.user };
    candidates += folders.system;
    for (const QString& folder : candidates) {
        const QString path = folder + QLatin1Char('/') + QLatin1StringView(fileName);
        if (DataFile::exists(path))
            return statusOfFile(path, programName);
    }
    return LaunchAtLoginStatus::notRegistered;
}

} // namespace quorvel::AutostartEntry

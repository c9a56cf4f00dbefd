/*
 * Walks the arguments once, collecting files until an option returns a result at once and discards
 * the files gathered so far. For example, "a.txt --help" yields help with an empty request, while
 * "-- --help" opens a file named "--help".
 */
#include "core/shell/CommandLine.h"

namespace quorvel {

CommandLine CommandLine::parse(const QStringList& arguments, const QString& workingDirectory)
{
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        // An empty argument also lands here, and InstanceRequest::fromArguments drops it later. A
        // lone "-" does not: it ends up as an unknown option.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            files.append(argument);
        } else if (argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (argument == QStringLiteral("--help")) {
            return { Kind::help, {}, {} };
        } else if (argument == QStringLiteral("--version")) {
            return { Kind::version, {}, {} };
        } else if (argument == QStringLiteral("-session") || argument == QStringLiteral("--session")) {
            // The id is the one Qt gave the session manager; no session is restored from it, so
            // only its presence matters.
            if (index + 1 >= arguments.size() || arguments.at(index + 1).isEmpty())
                return { Kind::missingValue, {}, argument };
            return { Kind::sessionStart, {}, {} };
        } else {
            return { Kind::unknownOption, {}, argument };
        }
    }
    return { Kind::start, InstanceRequest::fromArguments(files, workingDirectory), {} };
}

} // namespace quorvel

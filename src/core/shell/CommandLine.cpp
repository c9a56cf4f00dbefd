#include "core/shell/CommandLine.h"

namespace quorvel {

CommandLine CommandLine::parse(const QStringList& arguments, const QString& workingDirectory)
{
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            files.append(argument);
        } else if (argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (argument == QStringLiteral("--help")) {
            return { Kind::help, {}, {} };
        } else if (argument == QStringLiteral("--version")) {
            return { Kind::version, {}, {} };
        } else {
            return { Kind::unknownOption, {}, argument };
        }
    }
    return { Kind::start, InstanceRequest::fromArguments(files, workingDirectory), {} };
}

} // namespace quorvel

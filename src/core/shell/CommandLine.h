#pragma once

#include "core/shell/InstanceRequest.h"

#include <QString>
#include <QStringList>

namespace quorvel {

// What the command line asks of a launch. Every argument names a file to open, except one that
// begins with "-" before a "--": that is an option. The first option decides; only --help,
// --version and "-session <id>" are known, and "--" itself only ends the options, so every file
// stays reachable. "-session <id>" (also "--session <id>", as Qt reads it) is how an X11 session
// manager restarts a program it saved: that start opens nothing and asks nothing of a running copy.
struct CommandLine {
    enum class Kind {
        // Start, or hand `request` to the running copy.
        start,
        // A session manager's start: like a start at login, and nothing for a running copy.
        sessionStart,
        help,
        version,
        // `option` is no option of ours.
        unknownOption,
        // `option` needs a value and has none.
        missingValue,
    };

    Kind kind = Kind::start;
    InstanceRequest request;
    QString option;

    // `arguments` without the program's own name; relative files are taken from `workingDirectory`.
    static CommandLine parse(const QStringList& arguments, const QString& workingDirectory);

    friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

} // namespace quorvel

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::CodexExecutableLocator {

// The fixed places the tool is looked for, in order; the command search path is never used, so
// nothing placed earlier on PATH can stand in for it.
QStringList candidates(const QString& homeDirectory);

// The first candidate that is a regular executable file owned by the user or by root and
// writable by nobody else; a file others could replace is not run.
std::optional<QString> locate(const QString& homeDirectory);
bool isTrustedExecutable(const QString& path);

} // namespace quorvel::CodexExecutableLocator

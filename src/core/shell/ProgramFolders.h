#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// Where ombril finds the programs and modules it is built with, from the folder of its own
// executable. In the build tree the helper programs lie beside it and the engine modules in
// `modules` beside it; installed, they lie where the install puts them (by default libexec/ombril
// and lib/ombril under the prefix), reached by the relative paths the build was configured with.
namespace ProgramFolders {

// The helper program `name` (ombril-markdown, ombril-keyboard-guard): the installed one when it
// is there, else the one beside the executable. A stale copy an older install left beside an
// installed ombril is not the one started.
QString helperProgram(const QString& executableFolder, const QString& name);

// The folders the engine modules are looked for in, in order: the build tree's, then the
// installed one.
QStringList moduleFolders(const QString& executableFolder);

} // namespace ProgramFolders
} // namespace quorvel

// Feeds arbitrary bytes to the bindings store as the content of bindings.json: loading may
// refuse with one of its documented errors but must never crash.
#include "core/bindings/BindingStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <exception>

namespace {

// One folder for the whole run; emptied after every input so backups do not pile up and slow
// the novelty scan down.
const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir;
}

void emptyFolder(const QString& path)
{
    QDir dir(path);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const QString path = folder().path();
    QFile file(QDir(path).filePath(QStringLiteral("bindings.json")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    try {
        (void)BindingStore(path).loadOrCreateBindings();
    } catch (const std::exception&) {
        // Refusing the file is a valid outcome.
    }
    emptyFolder(path);
    return 0;
}

/*
 * Finds a module's shared library in a list of folders, loads it on the first request for a
 * symbol, and resolves factories from it. One lock guards the library, the record of its code and
 * the mark that loading was tried, so threads that ask together wait for a single load.
 */
#include "platform/modules/EngineModule.h"

#include "core/foundation/SystemLog.h"
#include "core/shell/ProgramFolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QMutexLocker>

namespace quorvel {

EngineModule::EngineModule(QString name, QStringList folders)
    : m_name(std::move(name))
    , m_folders(std::move(folders))
{
}

// The library stays loaded: engines made from it may outlive this object.
EngineModule::~EngineModule() = default;

QStringList EngineModule::folders(const QProcessEnvironment& environment)
{
    // An empty value counts as unset.
    const QString overridden = environment.value(QStringLiteral("QUORVEL_MODULE_DIR"));
    if (!overridden.isEmpty())
        return { overridden };
    return ProgramFolders::moduleFolders(QCoreApplication::applicationDirPath());
}

QFunctionPointer EngineModule::resolve(const char* symbol)
{
    QMutexLocker locker(&m_lock);
    // load expects the lock to be held already and does not take it itself.
    if (!load())
        return nullptr;
    const QFunctionPointer function = m_library->resolve(symbol);
    if (!function)
        SystemLog::write(SystemLog::moduleUnavailable, m_library->errorString());
    return function;
}

ModuleCode EngineModule::code()
{
    QMutexLocker locker(&m_lock);
    return m_code;
}

bool EngineModule::load()
{
    // A failure is remembered too: later calls return at once, without searching the folders or
    // logging again.
    if (m_tried)
        return m_library != nullptr;
    m_tried = true;
    QStringList failures;
    for (const QString& folder : m_folders) {
        const QString path = folder + QLatin1Char('/') + m_name + QStringLiteral(".so");
        if (!QFileInfo::exists(path))
            continue;
        // Links are resolved first, so a library reached by two paths shares one ModuleCode
        // record.
        const QString canonicalPath = QFileInfo(path).canonicalFilePath();
        auto library = std::make_unique<QLibrary>(canonicalPath);
        m_code = ModuleCode::recordLoad(canonicalPath, [&library] { return library->load(); });
        if (library->isLoaded()) {
            m_library = std::move(library);
            return true;
        }
        // A file that does not load does not end the search; the next folder may hold one that
        // does.
        failures.append(library->errorString());
    }
    if (failures.isEmpty())
        failures.append(m_name + QStringLiteral(" is in none of ") + m_folders.join(QStringLiteral(", ")));
    SystemLog::write(SystemLog::moduleUnavailable, failures.join(QStringLiteral("; ")));
    return false;
}

} // namespace quorvel

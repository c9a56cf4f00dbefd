#pragma once

#include "platform/modules/ModuleCode.h"

#include <QFunctionPointer>
#include <QMutex>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class QLibrary;

namespace quorvel {

// One engine module (a shared library built with the application), loaded from the first folder
// that holds it when one of its engines is first made, and kept until the process ends. A module
// that is missing or does not load is reported once in the log; its engines are then never made.
// Any thread.
class EngineModule {
public:
    EngineModule(QString name, QStringList folders);
    ~EngineModule();
    EngineModule(const EngineModule&) = delete;
    EngineModule& operator=(const EngineModule&) = delete;

    // QUORVEL_MODULE_DIR alone when it is set; else the executable's `modules` folder (the build
    // tree) and then the installed module folder (ProgramFolders).
    static QStringList folders(const QProcessEnvironment& environment);

    // The engine from the module's factory `factory` (an `Engine* ()` C function); none when the
    // module or the factory is missing.
    template <typename Engine> std::unique_ptr<Engine> make(const char* factory)
    {
        const auto function = reinterpret_cast<Engine* (*)()>(resolve(factory));
        return std::unique_ptr<Engine>(function ? function() : nullptr);
    }

    // What loading the module brought into the process; nothing before it is loaded.
    ModuleCode code();

private:
    QFunctionPointer resolve(const char* symbol);
    bool load();

    const QString m_name;
    const QStringList m_folders;
    QMutex m_lock;
    std::unique_ptr<QLibrary> m_library;
    ModuleCode m_code;
    bool m_tried = false;
};

} // namespace quorvel

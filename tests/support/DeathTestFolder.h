#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>

// A folder that the child of a "threadsafe" death test finds again: that child runs the test
// body once more from the top, so the first run makes the folder and names it in an environment
// variable the child inherits. The first run removes both at its end.
class DeathTestFolder {
public:
    explicit DeathTestFolder(const char* variable)
        : m_variable(variable)
        , m_path(qEnvironmentVariable(variable))
    {
        if (!m_path.isEmpty())
            return;
        m_made.emplace();
        m_path = m_made->path();
        qputenv(variable, QFile::encodeName(m_path));
    }
    ~DeathTestFolder()
    {
        if (m_made)
            qunsetenv(m_variable);
    }
    DeathTestFolder(const DeathTestFolder&) = delete;
    DeathTestFolder& operator=(const DeathTestFolder&) = delete;

    const QString& path() const { return m_path; }

private:
    const char* m_variable;
    QString m_path;
    std::optional<QTemporaryDir> m_made;
};

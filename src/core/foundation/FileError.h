#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorvel {

// A file could not be read, written, listed or copied, or its content could not be decoded.
// The description names the file and the reason and is what the user sees.
class FileError : public std::exception {
public:
    explicit FileError(QString description)
        : m_description(std::move(description))
        , m_what(m_description.toUtf8())
    {
    }

    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QByteArray m_what;
};

} // namespace quorvel

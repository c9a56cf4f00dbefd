#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorvel {

// A library entry could not be read. Carries the id asked for and no text for users: the
// application shows its own alert.
class AnnotationLibraryError : public std::exception {
public:
    enum class Case { entryNotFound, imageDataUnreadable };

    AnnotationLibraryError(Case which, QString id)
        : m_case(which)
        , m_id(std::move(id))
    {
    }

    Case which() const { return m_case; }
    const QString& id() const { return m_id; }
    const char* what() const noexcept override
    {
        return m_case == Case::entryNotFound ? "annotation library entry not found"
                                             : "annotation library image unreadable";
    }

    friend bool operator==(const AnnotationLibraryError& a, const AnnotationLibraryError& b)
    {
        return a.m_case == b.m_case && a.m_id == b.m_id;
    }

private:
    Case m_case;
    QString m_id;
};

} // namespace quorvel

#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorvel {

// The bindings file holds a non-empty array of which no element could be read.
class BindingStoreError : public std::exception {
public:
    enum class Kind { noDecodableBindings };

    explicit BindingStoreError(Kind kind = Kind::noDecodableBindings)
        : m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }
    QString description() const { return QString::fromUtf8(what()); }
    const char* what() const noexcept override { return "No binding in bindings.json could be read."; }

    friend bool operator==(const BindingStoreError& a, const BindingStoreError& b)
    {
        return a.m_kind == b.m_kind;
    }

private:
    Kind m_kind;
};

} // namespace quorvel

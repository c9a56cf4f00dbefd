#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

namespace quorvel {

// Two or more bindings claim one direct key. The description is the user's text and is never
// translated.
class DirectTriggerResolverError : public std::exception {
public:
    // `bindingIDs` in list order, the binding that took the key first.
    static DirectTriggerResolverError duplicateDirectKey(QString key, QStringList bindingIDs);

    const QString& key() const { return m_key; }
    const QStringList& bindingIDs() const { return m_bindingIDs; }
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const DirectTriggerResolverError& a, const DirectTriggerResolverError& b)
    {
        return a.m_key == b.m_key && a.m_bindingIDs == b.m_bindingIDs;
    }

private:
    DirectTriggerResolverError(QString key, QStringList bindingIDs);

    QString m_key;
    QStringList m_bindingIDs;
    QByteArray m_what;
};

} // namespace quorvel

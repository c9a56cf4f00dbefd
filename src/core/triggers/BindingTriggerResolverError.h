#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

namespace quorvel {

// A binding list whose trigger fields are malformed or collide. Each description names the
// binding ids and the offending text exactly as stored; it is the user's text and is never
// translated.
class BindingTriggerResolverError : public std::exception {
public:
    enum class Kind {
        invalidDirectKey,
        globalTriggerRequiresDirectKey,
        advancedTriggerRequiresDirectKey,
        invalidDoubleTapModifier,
        conflictingDoubleTapModifiers,
    };

    static BindingTriggerResolverError invalidDirectKey(const QString& bindingID, const QString& value);
    static BindingTriggerResolverError globalTriggerRequiresDirectKey(const QString& bindingID);
    // Raised by no check of the resolver; kept for callers that match on every kind.
    static BindingTriggerResolverError advancedTriggerRequiresDirectKey(
        const QString& bindingID, const QString& trigger);
    static BindingTriggerResolverError invalidDoubleTapModifier(
        const QString& bindingID, const QString& value);
    // The first value and the first id belong to the earlier binding of the pair.
    static BindingTriggerResolverError conflictingDoubleTapModifiers(
        const QString& firstValue, const QString& secondValue, const QStringList& bindingIDs);

    Kind kind() const { return m_kind; }
    // The one binding of the first four kinds.
    QString bindingID() const { return m_bindingIDs.value(0); }
    const QStringList& bindingIDs() const { return m_bindingIDs; }
    // The stored direct key or double-tap value, the trigger text, or the first conflicting value.
    const QString& value() const { return m_value; }
    const QString& secondValue() const { return m_secondValue; }
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const BindingTriggerResolverError& a, const BindingTriggerResolverError& b)
    {
        return a.m_kind == b.m_kind && a.m_bindingIDs == b.m_bindingIDs && a.m_value == b.m_value
            && a.m_secondValue == b.m_secondValue;
    }

private:
    BindingTriggerResolverError(Kind kind, QStringList bindingIDs, QString value, QString secondValue);

    Kind m_kind;
    QStringList m_bindingIDs;
    QString m_value;
    QString m_secondValue;
    QByteArray m_what;
};

} // namespace quorvel

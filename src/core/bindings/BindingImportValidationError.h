#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorvel {

// A binding of an imported configuration that cannot be taken over. It reaches the user only as
// the message of BindingDocumentError::invalidBindings; the description is never translated.
class BindingImportValidationError : public std::exception {
public:
    enum class Kind {
        duplicateID,
        invalidTarget,
        unsupportedBuiltIn,
        invalidShellMode,
        shellModeOnNonShellBinding,
        emptyID,
    };

    // Why a target was refused.
    enum class TargetProblem { emptyFilePath, relativeFilePath, notALink, emptyGroup };

    static BindingImportValidationError duplicateID(const QString& id);
    static BindingImportValidationError invalidTarget(const QString& bindingID, TargetProblem problem);
    static BindingImportValidationError unsupportedBuiltIn(const QString& bindingID, const QString& target);
    // `value` as written in the document, before trimming and lower-casing.
    static BindingImportValidationError invalidShellMode(const QString& bindingID, const QString& value);
    static BindingImportValidationError shellModeOnNonShellBinding(const QString& bindingID);
    static BindingImportValidationError emptyID();

    static QString reason(TargetProblem problem);

    Kind kind() const { return m_kind; }
    // The binding's id (the duplicate id for duplicateID); empty for emptyID.
    const QString& bindingID() const { return m_bindingID; }
    // The built-in target or the shell mode; empty for the other kinds.
    const QString& value() const { return m_value; }
    TargetProblem targetProblem() const { return m_targetProblem; }
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const BindingImportValidationError& a, const BindingImportValidationError& b)
    {
        return a.m_kind == b.m_kind && a.m_bindingID == b.m_bindingID && a.m_value == b.m_value
            && a.m_targetProblem == b.m_targetProblem;
    }

private:
    BindingImportValidationError(Kind kind, QString bindingID, QString value, TargetProblem problem = {});

    Kind m_kind;
    QString m_bindingID;
    QString m_value;
    TargetProblem m_targetProblem;
    QByteArray m_what;
};

} // namespace quorvel

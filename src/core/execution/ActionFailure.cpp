/*
 * Keeps a failed run's error as an exception pointer and, when that error is an
 * ActionRegistryError, a typed copy beside it, which the description is taken from first.
 */
#include "core/execution/ActionFailure.h"

#include "core/foundation/FileError.h"

namespace quorvel {

ActionFailure::ActionFailure(const ActionRegistryError& error)
    : m_exception(std::make_exception_ptr(error))
    , m_registryError(error)
{
}

ActionFailure::ActionFailure(std::exception_ptr error)
    : m_exception(std::move(error))
{
    // Rethrowing is how the type behind the pointer is found; null is skipped because rethrowing
    // it is undefined behaviour.
    try {
        if (m_exception)
            std::rethrow_exception(m_exception);
    } catch (const ActionRegistryError& registryError) {
        m_registryError = registryError;
    } catch (...) {
    }
}

QString ActionFailure::localizedDescription() const
{
    if (m_registryError)
        return m_registryError->errorDescription();
    try {
        if (m_exception)
            std::rethrow_exception(m_exception);
    } catch (const FileError& error) {
        return error.description();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error.");
}

} // namespace quorvel

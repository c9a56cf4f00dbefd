/*
 * Carries the reason a window capture failed as an enum value, with matching text for both Qt and
 * standard exception handlers.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorvel {

// Why a single window's picture could not be read; fixed English descriptions.
class WindowImageProviderError : public std::exception {
public:
    enum class Case { contentUnavailable, captureUnavailable, requiresBackgroundThread, timedOut };

    // The text is built from the stored case, so m_case has to stay declared before m_what:
    // members are initialised in declaration order.
    explicit WindowImageProviderError(Case which)
        : m_case(which)
        , m_what(description().toUtf8())
    {
    }

    Case which() const { return m_case; }
    QString description() const
    {
        switch (m_case) {
        case Case::contentUnavailable:
            return QStringLiteral("The selected window is no longer available for capture.");
        case Case::captureUnavailable:
            return QStringLiteral("The X server did not return an image for the selected window.");
        case Case::requiresBackgroundThread:
            return QStringLiteral("Window screenshots must run outside the main thread.");
        case Case::timedOut:
            break;
        }
        return QStringLiteral("The X server did not finish the screenshot in time.");
    }
    // The bytes live in a member because description() returns a temporary; the pointer is good as
    // long as the exception object.
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Case m_case;
    QByteArray m_what;
};

} // namespace quorvel

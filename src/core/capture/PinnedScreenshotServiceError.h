/*
 * An exception that carries one of two reasons and builds its message once, during construction.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorvel {

// Why there is no latest screenshot to pin or annotate; fixed English texts.
class PinnedScreenshotServiceError : public std::exception {
public:
    enum class Case { noRecentScreenshot, noScreenshotImageData };

    explicit PinnedScreenshotServiceError(Case which)
        : m_case(which)
        , m_what(description().toUtf8())
    {
    }
    Case which() const { return m_case; }
    QString description() const
    {
        return m_case == Case::noRecentScreenshot
            ? QStringLiteral("Capture a screen region before pinning.")
            : QStringLiteral("The latest screenshot image is not available.");
    }
    // Returns a pointer into m_what, so it stays valid only while this exception object lives
    // unchanged. The constructor fills m_what through description(), which reads m_case, so m_case
    // must stay declared first.
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Case m_case;
    QByteArray m_what;
};

} // namespace quorvel

#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorvel {

// Why a screenshot could not be rendered or encoded; the descriptions are fixed English texts.
class ScreenshotAnnotationRendererError : public std::exception {
public:
    enum class Case { invalidBaseImage, pngEncodingFailed };

    explicit ScreenshotAnnotationRendererError(Case which)
        : m_case(which)
        , m_what(description().toUtf8())
    {
    }

    Case which() const { return m_case; }
    QString description() const
    {
        return m_case == Case::invalidBaseImage
            ? QStringLiteral("The screenshot image could not be rendered.")
            : QStringLiteral("The annotated screenshot could not be encoded as PNG.");
    }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Case m_case;
    QByteArray m_what;
};

} // namespace quorvel

/*
 * An exception that carries one of three causes and its text. The constructor turns the
 * description into UTF-8 bytes once, so what only returns a pointer, which is valid no longer than
 * the exception object itself.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorvel {

// Why the displays could not be frozen; fixed English descriptions.
class CaptureDisplaySnapshotError : public std::exception {
public:
    enum class Case { noScreens, displayUnavailable, screenCaptureUnavailable };

    explicit CaptureDisplaySnapshotError(Case which)
        : m_case(which)
        , m_what(description().toUtf8())
    {
    }

    Case which() const { return m_case; }
    QString description() const
    {
        switch (m_case) {
        case Case::noScreens:
            return QStringLiteral("No display is available for screen capture.");
        case Case::displayUnavailable:
            return QStringLiteral("Could not identify a display for screen capture.");
        case Case::screenCaptureUnavailable:
            break;
        }
        return QStringLiteral(
            "Could not freeze the display before selection. The X server did not hand over the screen's pixels.");
    }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    // Has to stay declared before m_what: members are initialised in this order, and building
    // m_what reads m_case through description.
    Case m_case;
    QByteArray m_what;
};

} // namespace quorvel

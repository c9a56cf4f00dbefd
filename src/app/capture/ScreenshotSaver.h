#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace quorvel {

// Saving a capture: a save dialog that blocks nothing, then the picture written as PNG in one
// atomic step. PNG bytes are written as they are, other pictures re-encoded; a failure shows
// "Could not save screenshot." with why. Main thread.
class ScreenshotSaver {
public:
    struct Hooks {
        std::function<void(const QString& text)> setStatus;
        std::function<void(const QString& message, const QString& informative)> alert; // empty: a modal box
        std::function<void()> done; // after a save, a failure or a cancel: focus goes back
    };

    explicit ScreenshotSaver(Hooks hooks);

    // Opens the dialog and returns at once.
    void save(const QByteArray& imageData);
    // What follows the user's choice of `path`; true when the file was written.
    bool write(const QString& path, const QByteArray& imageData);

private:
    Hooks m_hooks;
};

} // namespace quorvel

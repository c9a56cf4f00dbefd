#pragma once

#include "core/foundation/SerialQueue.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace quorvel {

// Saving a capture: a save dialog that blocks nothing, then the picture written as PNG in one
// atomic step on a queue of its own, so that a slow disk holds up no key. PNG bytes are written
// as they are, other pictures re-encoded; a failure shows "Could not save screenshot." with why.
// Main thread.
class ScreenshotSaver : public QObject {
    Q_OBJECT

public:
    using Alert = std::function<void(const QString& message, const QString& informative)>;

    // An empty alert is a modal box.
    explicit ScreenshotSaver(Alert alert = {}, QObject* parent = nullptr);

    // Opens the dialog and returns at once.
    void save(const QByteArray& imageData);
    // What follows the user's choice of `path`: returns at once; the status or the alert, then
    // finished(), come once the file is written or failed.
    void write(const QString& path, const QByteArray& imageData);

signals:
    void statusChanged(const QString& text);
    // After a save, a failure or a cancel: the focus goes back.
    void finished();

private:
    void report(const QString& path, const QString& failure);

    Alert m_alert;
    SerialQueue m_writes { QStringLiteral("com.quorvel.screenshot-save") };
};

} // namespace quorvel

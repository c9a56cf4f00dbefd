/*
 * Supplies the live scheduler: a Qt single-shot timer bound to the application object.
 */
#include "core/clipboard/AutoPasteSequenceScheduler.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace quorvel {

AutoPasteSequenceScheduler AutoPasteSequenceScheduler::live()
{
    return { [](double delaySeconds, std::function<void()> work) {
        // A negative delay becomes 0; 0.15 s gives 150 ms.
        const int milliseconds = static_cast<int>(std::lround(std::max(delaySeconds, 0.0) * 1000));
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, QCoreApplication::instance(), std::move(work));
    } };
}

} // namespace quorvel

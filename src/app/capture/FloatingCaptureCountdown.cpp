/*
 * Runs the countdown on the shared feedback presenter and passes its end on as the ended signal,
 * unless this object is gone by then.
 */
#include "app/capture/FloatingCaptureCountdown.h"

#include "app/feedback/FloatingFeedbackPresenter.h"

#include <QPointer>

namespace quorvel {

void FloatingCaptureCountdown::start(int seconds)
{
    FloatingFeedbackPresenter::shared().startCountdown(seconds, [self = QPointer(this)](bool ranOut) {
        if (self)
            emit self->ended(ranOut);
    });
}

void FloatingCaptureCountdown::stop()
{
    FloatingFeedbackPresenter::shared().cancelCountdown();
}

} // namespace quorvel

/*
 * Runs one color picker per request and turns its outcome into signals for the status line, the
 * receipt and the focus return. pickColor answers at once while m_picker is still set; otherwise
 * it starts a picker, and finish clears m_picker so that the next request can open one.
 */
#include "app/capture/ColorPickRequests.h"

#include "core/l10n/L10n.h"

namespace quorvel {

ColorPickRequests::ColorPickRequests(ColorPickerController::Freeze freeze,
    ColorPickerView::PointerPixels pointerPixels, std::shared_ptr<ClipboardPasteboard> pasteboard,
    QObject* parent)
    : QObject(parent)
    , m_freeze(std::move(freeze))
    , m_pointerPixels(std::move(pointerPixels))
    , m_pasteboard(std::move(pasteboard))
{
}

void ColorPickRequests::pickColor(const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    if (m_picker) {
        emit statusChanged(L10n::tr(L10nKey::statusColorPickerActive));
        emit focusRestoreRequested(focusReturnTarget);
        return;
    }
    auto* picker = new ColorPickerController(m_freeze, m_pointerPixels, this);
    // Set before begin, which may report a failure before it returns: finish must already find
    // this picker here to release it.
    m_picker = picker;
    picker->begin([this, picker, focusReturnTarget](const ColorPickerController::Outcome& outcome) {
        finish(picker, outcome, focusReturnTarget);
    });
}

void ColorPickRequests::finish(const ColorPickerController* picker,
    const ColorPickerController::Outcome& outcome, const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    if (m_picker == picker) {
        // Its own call is still on the stack.
        m_picker->deleteLater();
        m_picker = nullptr;
    }
    // An outcome with neither error nor text is a cancel; like a refused clipboard write, it emits
    // only the focus return.
    if (outcome.error) {
        emit statusChanged(outcome.error->description());
    } else if (outcome.hexText && m_pasteboard && m_pasteboard->writeText(*outcome.hexText)) {
        emit statusChanged(QStringLiteral("Copied: ") + *outcome.hexText);
        emit receiptRequested(outcome.hexText->trimmed(), receiptSeconds);
    }
    emit focusRestoreRequested(focusReturnTarget);
}

} // namespace quorvel

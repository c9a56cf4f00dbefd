#include "app/capture/ColorPickRequests.h"

#include "core/l10n/L10n.h"

namespace quorvel {

ColorPickRequests::ColorPickRequests(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
}

void ColorPickRequests::pickColor(const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    if (m_picker) {
        m_hooks.setStatus(L10n::tr(L10nKey::statusColorPickerActive));
        m_hooks.restoreFocus(focusReturnTarget);
        return;
    }
    auto* picker = new ColorPickerController(m_hooks.freeze, this);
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
    if (outcome.error) {
        m_hooks.setStatus(outcome.error->description());
    } else if (outcome.hexText) {
        m_hooks.copyText(*outcome.hexText);
        m_hooks.setStatus(QStringLiteral("Copied: ") + *outcome.hexText);
        m_hooks.showReceipt(outcome.hexText->trimmed(), receiptSeconds);
    }
    m_hooks.restoreFocus(focusReturnTarget);
}

} // namespace quorvel

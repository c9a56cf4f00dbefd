/*
 * Turns Qt key events into PanelKeyEvent values and decides for each key-down whether the panel
 * swallows it. keyDown runs a fixed chain: held keys, global hotkeys, the active check, Ctrl
 * commands, the special keys, and last either row digits or grid keys, depending on whether the
 * search field is being edited. The first stage that claims the key ends the chain; the return
 * value says whether it was swallowed, and a signal carries what the panel should do. The repeat
 * suppressor holds state from one event to the next, so key-ups have to be passed to keyUp as
 * well.
 */
#include "app/panel/PanelKeyboardRouter.h"

#include "core/l10n/L10n.h"
#include "core/panel/SearchNumberKeyRouter.h"
#include "core/triggers/DirectModifierEntryPolicy.h"
#include "core/triggers/DirectTriggerResolver.h"
#include "core/triggers/PhysicalKeyCodes.h"

#include <QKeyEvent>

namespace quorvel {
namespace {

// Shift is left out on purpose: it only changes which character is typed, so a shifted key still
// counts as plain typing.
constexpr ModifierFlagWord layerModifiers
    = ModifierFlags::control | ModifierFlags::option | ModifierFlags::command;

PanelKeyEvent::Key keyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
        return PanelKeyEvent::Key::returnKey;
    case Qt::Key_Enter:
        return PanelKeyEvent::Key::enter;
    case Qt::Key_Space:
        return PanelKeyEvent::Key::space;
    case Qt::Key_Escape:
        return PanelKeyEvent::Key::escape;
    case Qt::Key_Down:
        return PanelKeyEvent::Key::down;
    case Qt::Key_Up:
        return PanelKeyEvent::Key::up;
    default:
        return PanelKeyEvent::Key::other;
    }
}

} // namespace

PanelKeyEvent PanelKeyEvent::from(const QKeyEvent& event)
{
    PanelKeyEvent key;
    key.key = keyOf(event.key());
    // The scan code names the physical key, so hotkey matching and repeat tracking do not depend
    // on the layout or on Shift.
    key.keyCode = static_cast<quint16>(event.nativeScanCode());
    key.isRepeat = event.isAutoRepeat();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::ShiftModifier)
        key.flags |= ModifierFlags::shift;
    if (modifiers & Qt::MetaModifier)
        key.flags |= ModifierFlags::control;
    if (modifiers & Qt::AltModifier)
        key.flags |= ModifierFlags::option;
    if (modifiers & Qt::ControlModifier)
        key.flags |= ModifierFlags::command;

    const QString text = event.text();
    // Plain or shifted typing takes the text as the layout produced it. Ctrl+M, by contrast,
    // yields a carriage return as text, so the other branch takes Key_M, makes "M" of it and
    // lowers it to "m". Key values from Key_Escape upwards are not characters, which is why the
    // range stops there.
    if (!(key.flags & layerModifiers) && !text.isEmpty() && text.at(0).isPrint()) {
        key.characters = text;
    } else if (event.key() >= Qt::Key_Space && event.key() < Qt::Key_Escape) {
        // With Ctrl, Alt or Super held the text is a control code or nothing; the key names the
        // character (letters as capitals).
        const QString character = QString(QChar(event.key()));
        key.characters = (key.flags & ModifierFlags::shift) ? character : character.toLower();
    }
    return key;
}

PanelKeyboardRouter::PanelKeyboardRouter(Host& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
}

void PanelKeyboardRouter::keyUp(const PanelKeyEvent& event)
{
    // Reported whether or not the panel is active, and by physical key, so the release matches its
    // press even if Shift changed in between.
    m_repeatSuppressor.noteKeyUp(event.keyCode);
}

bool PanelKeyboardRouter::keyDown(const PanelKeyEvent& event)
{
    // Has to come first: a key already claimed for a hotkey must not be judged again by the later
    // stages while it is held.
    if (m_repeatSuppressor.shouldSwallowKeyDown(event.keyCode, event.isRepeat))
        return true;
    // Runs before the active check, so a hotkey's key is swallowed even while the panel is
    // inactive. The key is recorded because the modifiers may be let go first; its repeats would
    // then look like plain grid keys.
    if (shouldConsumeGlobalDirectKey(event)) {
        m_repeatSuppressor.suppress(event.keyCode);
        return true;
    }
    if (!m_host.isActive())
        return false;
    // Exactly Ctrl among the layer modifiers, with or without Shift. Ctrl+Alt+1 is no command,
    // while Ctrl+Shift+M arrives as "M" and still finds the menu.
    if ((event.flags & layerModifiers) == ModifierFlags::command) {
        if (const std::optional<PanelCommand> command = commandFor(event.characters)) {
            emit commandRequested(*command);
            return true;
        }
    }
    // Unclaimed combinations, such as Ctrl+C or anything with Alt or Super, go on to the widgets.
    if (event.flags & layerModifiers)
        return false;

    // While the field is edited, Return, Space and the arrows are left to the widgets; Escape
    // dismisses in both cases.
    const bool editing = m_host.isEditing();
    switch (event.key) {
    case PanelKeyEvent::Key::returnKey:
    case PanelKeyEvent::Key::enter:
        if (editing)
            return false;
        m_host.synchroniseResults();
        emit selectionRunRequested();
        return true;
    case PanelKeyEvent::Key::space:
        if (editing)
            return false;
        emit searchModeRequested(QString());
        return true;
    case PanelKeyEvent::Key::escape:
        emit dismissRequested();
        return true;
    case PanelKeyEvent::Key::down:
    case PanelKeyEvent::Key::up:
        if (editing)
            return false;
        m_host.synchroniseResults();
        emit selectionMoveRequested(event.key == PanelKeyEvent::Key::down ? 1 : -1);
        return true;
    case PanelKeyEvent::Key::other:
        break;
    }
    // A digit that names no row returns false and so is typed into the field like any other
    // character.
    if (editing) {
        const std::optional<int> digit = rowNumberDigit(event);
        return digit && handleSearchDigit(*digit);
    }
    return handleWithoutFieldEditor(event);
}

// Tries the bound key first, so a digit with a binding runs it instead of starting a calculation.
// Returns true in each case: a key that leads nowhere is still swallowed and answered with a
// status text or a beep.
bool PanelKeyboardRouter::handleWithoutFieldEditor(const PanelKeyEvent& event)
{
    const std::optional<QString> key = DirectTriggerResolver::normalizedKey(event.characters);
    if (key && m_host.bindingForKey(*key)) {
        emit keyActivated(*key);
        return true;
    }
    // A digit or calculator character starts a calculation in the search field.
    if (SearchNumberKeyRouter::isExpressionPrefix(event.characters)) {
        emit searchModeRequested(event.characters);
        return true;
    }
    if (key)
        emit statusRequested(L10n::tr(L10nKey::panelKeyUnboundFormat, key->toUpper()));
    else
        emit beepRequested();
    return true;
}

bool PanelKeyboardRouter::handleSearchDigit(int digit)
{
    m_host.synchroniseResults();
    // The same digit can pick a row or belong to the query, so the decision needs the current text
    // and the row words, read after the results were synchronised.
    const SearchNumberKeyIntent intent
        = SearchNumberKeyRouter::intent(m_host.searchText(), digit, m_host.candidateTexts());
    if (const auto* run = std::get_if<SearchNumberKeyIntent::RunResult>(&intent.value)) {
        emit searchResultRunRequested(run->index);
        return true;
    }
    return false;
}

bool PanelKeyboardRouter::shouldConsumeGlobalDirectKey(const PanelKeyEvent& event) const
{
    // Checked before the narrowing cast below: 0x118 would otherwise become 0x18 and pass for a
    // different key.
    if (event.keyCode > 0xff)
        return false;
    const std::optional<QString> key = PhysicalKeyCodes::directKey(static_cast<quint8>(event.keyCode));
    if (!key)
        return false;
    const std::optional<ActionBinding> binding = m_host.bindingForKey(*key);
    if (!binding || !binding->isGlobalTrigger())
        return false;
    // A hotkey that failed to register cannot fire, so its key stays available to the rest of
    // keyDown.
    if (m_host.unavailableGlobalKeys().contains(*key))
        return false;
    return DirectModifierEntryPolicy::matchingEntryFlags(event.flags, m_host.triggerModifiers()).has_value();
}

std::optional<PanelCommand> PanelKeyboardRouter::commandFor(const QString& characters)
{
    const QString lowered = characters.toLower();
    if (lowered == QStringLiteral("1"))
        return PanelCommand::calculator;
    if (lowered == QStringLiteral("2"))
        return PanelCommand::expiry;
    if (lowered == QStringLiteral("3"))
        return PanelCommand::keepAwake;
    if (lowered == QStringLiteral("4"))
        return PanelCommand::desktopIcons;
    if (lowered == QStringLiteral("m"))
        return PanelCommand::menu;
    if (lowered == QStringLiteral(","))
        return PanelCommand::settings;
    return std::nullopt;
}

std::optional<int> PanelKeyboardRouter::rowNumberDigit(const PanelKeyEvent& event)
{
    if (event.flags & ModifierFlags::shift)
        return std::nullopt;
    // isDigit also accepts decimal digits of other scripts; digitValue turns them into 0 to 9.
    if (event.characters.size() != 1 || !event.characters.at(0).isDigit())
        return std::nullopt;
    const int digit = event.characters.at(0).digitValue();
    return digit >= 0 && digit <= 9 ? std::optional<int>(digit) : std::nullopt;
}

} // namespace quorvel

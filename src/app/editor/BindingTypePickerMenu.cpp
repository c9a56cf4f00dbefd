/*
 * Asks for a binding type through a popup menu and hands the answer to a one-shot callback. The
 * constructor numbers the items by position, and a click turns that number back into a
 * BindingEditorChoice. The pending callback is the only state carried between calls; whichever
 * path answers first takes it out of m_completion, so the later ones find nothing to call.
 */
#include "app/editor/BindingTypePickerMenu.h"

#include "app/views/MenuText.h"
#include "app/views/ProductAppearance.h"
#include "core/l10n/L10n.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quorvel {
namespace {

// A title's position becomes its item's number, so this order has to match the values of
// BindingEditorChoice. A title inserted in the middle would shift the choice of each one after it.
constexpr L10nKey choiceTitles[] = {
    L10nKey::settingsBindChoiceApp,
    L10nKey::settingsBindChoiceFolder,
    L10nKey::settingsBindChoiceURL,
    L10nKey::settingsBindChoiceBuiltIn,
    L10nKey::settingsBindChoiceShellBackground,
    L10nKey::settingsBindChoiceShellTerminal,
};

} // namespace

BindingTypePickerMenu::BindingTypePickerMenu()
    : m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("BindingTypePickerMenu"));
    ProductAppearance::applyDark(m_menu.get());
    int rawValue = 0;
    for (const L10nKey title : choiceTitles) {
        QAction* item = m_menu->addAction(MenuText::literal(L10n::tr(title)));
        item->setData(rawValue++);
    }
    connect(m_menu.get(), &QMenu::triggered, this, &BindingTypePickerMenu::choiceSelected);
    connect(m_menu.get(), &QMenu::aboutToHide, this, &BindingTypePickerMenu::menuDidClose);
}

BindingTypePickerMenu::~BindingTypePickerMenu()
{
    if (Completion completion = std::exchange(m_completion, {}))
        completion(std::nullopt);
}

std::optional<BindingEditorChoice> BindingTypePickerMenu::choice(int rawValue)
{
    // The cast below would accept any int, so -1 or a number past shellTerminal is turned into
    // nothing here.
    if (rawValue < 0 || rawValue > static_cast<int>(BindingEditorChoice::shellTerminal))
        return std::nullopt;
    return static_cast<BindingEditorChoice>(rawValue);
}

void BindingTypePickerMenu::present(QWidget* view, QPoint point, Completion completion)
{
    m_completion = std::move(completion);
    // Stands on the window it was opened over, which has the keys back when it closes.
    m_menu->winId();
    // windowHandle() is null until winId() above has created the native window.
    m_menu->windowHandle()->setTransientParent(view->window()->windowHandle());
    m_menu->popup(view->mapToGlobal(point));
}

BindingTypePickerMenu::Completion BindingTypePickerMenu::takeCompletionAndClose()
{
    // Emptied before close(), because closing emits aboutToHide and its delayed handler must find
    // nothing left to answer.
    Completion pending = std::exchange(m_completion, {});
    m_menu->close();
    return pending;
}

void BindingTypePickerMenu::choiceSelected(QAction* action)
{
    bool isInteger = false;
    // A null action never sets isInteger and data that is no number clears it, so neither is
    // mistaken for item 0.
    const int rawValue = action ? action->data().toInt(&isInteger) : -1;
    const std::optional<BindingEditorChoice> chosen = isInteger ? choice(rawValue) : std::nullopt;
    if (Completion completion = std::exchange(m_completion, {}))
        completion(chosen);
}

void BindingTypePickerMenu::menuDidClose()
{
    // The menu hides before the chosen item's action is delivered; answering "nothing" one turn
    // later lets a chosen item answer first, so each presentation answers exactly once.
    QTimer::singleShot(0, this, [self = QPointer<BindingTypePickerMenu>(this)] {
        if (!self)
            return;
        if (Completion completion = std::exchange(self->m_completion, {}))
            completion(std::nullopt);
    });
}

} // namespace quorvel

/*
 * Shows a small window-modal dialog with a suggested group name and reports the outcome through a
 * completion that runs at most once. present() defers the opening, answer() reports when the
 * dialog finishes, and the destructor reports nothing chosen if it goes without finishing.
 * Whichever comes first empties m_completion, which keeps the other from answering again.
 */
#include "app/editor/AppGroupNamePrompt.h"

#include "app/views/MenuText.h"
#include "app/views/ProductAppearance.h"
#include "app/views/SheetWindow.h"
#include "app/views/SolidSurfaceView.h"
#include "core/l10n/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {
namespace {

constexpr int fieldWidth = 240;
constexpr int fieldHeight = 24;
constexpr int bodyWidth = 300;

} // namespace

void AppGroupNamePrompt::present(QWidget* over, const QStringList& names, Completion completion)
{
    // The window is looked up now, since `over` itself may be gone by the next turn; the QPointer
    // turns null if the window goes too.
    QPointer<QWidget> window = over ? over->window() : nullptr;
    const QString suggestion = suggestedName(names);
    QTimer::singleShot(0, [window, suggestion, completion = std::move(completion)]() mutable {
        if (!window) {
            if (completion)
                completion(std::nullopt);
            return;
        }
        // Nobody holds the prompt: WA_DeleteOnClose deletes it after closing, or its parent window
        // takes it along.
        auto* prompt = new AppGroupNamePrompt(window, suggestion, std::move(completion));
        // open() returns at once, so the result arrives through finished and not here.
        prompt->open();
        prompt->m_field->setFocus(Qt::OtherFocusReason);
    });
}

// "Mail" and "Notes" give "Mail + Notes"; an empty list gives an empty suggestion.
QString AppGroupNamePrompt::suggestedName(const QStringList& names)
{
    return names.join(QStringLiteral(" + "));
}

AppGroupNamePrompt::AppGroupNamePrompt(
    QWidget* parentWindow, const QString& suggestion, Completion completion)
    : QDialog(parentWindow, SheetWindow::flags)
    , m_completion(std::move(completion))
    , m_titleLabel(new QLabel(L10n::tr(L10nKey::settingsAppGroupNameTitle)))
    , m_bodyLabel(new QLabel(L10n::tr(L10nKey::settingsAppGroupNameBody)))
    , m_field(new QLineEdit(suggestion))
    , m_okButton(new QPushButton(MenuText::literal(L10n::tr(L10nKey::commonOK))))
    , m_cancelButton(new QPushButton(MenuText::literal(L10n::tr(L10nKey::commonCancel))))
{
    setObjectName(QStringLiteral("AppGroupNamePrompt"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(L10n::tr(L10nKey::settingsAppGroupNameTitle));
    ProductAppearance::applyDark(this);

    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setWordWrap(true);
    m_bodyLabel->setWordWrap(true);
    m_bodyLabel->setFixedWidth(bodyWidth);
    m_field->setObjectName(QStringLiteral("AppGroupNameField"));
    m_field->setFixedSize(fieldWidth, fieldHeight);
    // Selected, so that typing replaces the suggestion and Return keeps it; selected from the end
    // back, so that a long suggestion (many members) shows its beginning, where the first names are.
    m_field->setSelection(suggestion.size(), -suggestion.size());
    // Return in the field presses this button, which accepts the text as it stands.
    m_okButton->setDefault(true);

    auto* surface = new SolidSurfaceView(SolidSurfaceView::Style::window, 0, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->addWidget(surface);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);

    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(m_titleLabel);
    column->addWidget(m_bodyLabel);
    column->addSpacing(4);
    column->addWidget(m_field);
    column->addSpacing(10);
    column->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // finished follows accept and reject alike, and Escape or closing the window counts as a
    // reject, so one slot covers every ending.
    connect(this, &QDialog::finished, this, &AppGroupNamePrompt::answer);
}

// Reached with a completion still set when the parent window is destroyed under an open prompt;
// the caller then still gets its answer.
AppGroupNamePrompt::~AppGroupNamePrompt()
{
    if (Completion completion = std::exchange(m_completion, {}))
        completion(std::nullopt);
}

void AppGroupNamePrompt::answer(int result)
{
    // Focus goes back before the completion runs, so whatever the completion opens or focuses
    // comes last and keeps the focus.
    SheetWindow::giveFocusBack(parentWidget() ? parentWidget()->window() : nullptr);
    Completion completion = std::exchange(m_completion, {});
    if (!completion)
        return;
    if (result == QDialog::Accepted)
        completion(m_field->text());
    else
        completion(std::nullopt);
}

} // namespace quorvel

/*
 * Asks for link text in a window-modal sheet and hands the result to a completion callback.
 * present() stores the callback and opens the sheet; confirming or cancelling calls done(), whose
 * finished signal leads to complete(), where the callback is taken out and called. The destructor
 * answers a callback that is still waiting. A stored callback thus marks an open question, and
 * emptying the member before calling it keeps one question from being answered twice.
 */
#include "app/editor/URLListEntrySheet.h"

#include "app/views/DarkAppearanceColours.h"
#include "app/views/MenuText.h"
#include "app/views/ProductAppearance.h"
#include "app/views/SheetWindow.h"
#include "app/views/SolidSurfaceView.h"
#include "core/editor/BindableURLCheck.h"
#include "core/l10n/L10n.h"
#include "core/triggers/DoubleTapMenu.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {
namespace {

constexpr int contentWidth = 360;
constexpr int contentHeight = 270;
// Applied on all four sides, so the column inside is 360 - 2 * 20 = 320 pixels wide.
constexpr int margin = 20;
constexpr int textHeight = 96;

// Ctrl+Return binds wherever the focus is in the sheet; plain Return stays a line break.
bool isBindChord(const QKeyEvent& key)
{
    // Key_Enter is the keypad's key. Only Control is tested, so the chord also counts with Shift
    // or another modifier held.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && key.modifiers().testFlag(Qt::ControlModifier);
}

} // namespace

// The labels, the text view and the buttons start without a parent; the layouts in configureUI()
// give them one.
URLListEntrySheet::URLListEntrySheet()
    : QDialog(nullptr, SheetWindow::flags)
    , m_titleLabel(new QLabel(L10n::tr(L10nKey::settingsBindURLTitle)))
    , m_bodyLabel(new QLabel)
    , m_textView(new QPlainTextEdit)
    , m_cancelButton(new QPushButton(MenuText::literal(L10n::tr(L10nKey::commonCancel))))
    , m_bindButton(new QPushButton(MenuText::literal(L10n::tr(L10nKey::settingsBindAction))))
{
    setObjectName(QStringLiteral("URLListEntrySheet"));
    setWindowTitle(L10n::tr(L10nKey::settingsBindURLTitle));
    ProductAppearance::applyDark(this);
    configureUI();
    // QDialog emits finished for Escape too, which does not pass through cancel(), so the answer
    // is given from this signal and not from the button handlers.
    connect(this, &QDialog::finished, this, &URLListEntrySheet::complete);
    connect(m_cancelButton, &QPushButton::clicked, this, &URLListEntrySheet::cancel);
    connect(m_bindButton, &QPushButton::clicked, this, &URLListEntrySheet::confirmBinding);
}

URLListEntrySheet::~URLListEntrySheet()
{
    // Reached with a callback when the covered window is deleted while the sheet is open, since
    // present() makes the sheet its child.
    if (Completion completion = std::exchange(m_completion, {}))
        completion(std::nullopt);
}

void URLListEntrySheet::configureUI()
{
    auto* surface = new SolidSurfaceView(SolidSurfaceView::Style::window, 0, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);

    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_bodyLabel->setWordWrap(true);
    // showRefusal() must recolour this same role for the label to turn red.
    m_bodyLabel->setForegroundRole(QPalette::PlaceholderText);
    m_bodyLabel->setObjectName(QStringLiteral("URLListEntrySheetBody"));

    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(12);
    m_textView->setFont(mono);
    m_textView->setObjectName(QStringLiteral("URLListEntrySheetText"));
    m_textView->setFixedHeight(textHeight);
    m_textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_textView->setUndoRedoEnabled(true);
    m_textView->document()->setDocumentMargin(6);
    m_textView->installEventFilter(this);

    // Neither button takes plain Return: it belongs to the text view.
    for (QPushButton* button : { m_cancelButton, m_bindButton }) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    m_bindButton->setObjectName(QStringLiteral("URLListEntrySheetBind"));
    m_cancelButton->setObjectName(QStringLiteral("URLListEntrySheetCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_bindButton);

    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    column->addWidget(m_titleLabel);
    column->addSpacing(6);
    column->addWidget(m_bodyLabel);
    column->addSpacing(14);
    column->addWidget(m_textView);
    column->addSpacing(18);
    column->addStretch();
    column->addLayout(buttons);

    // At least the designed size; a longer translation makes the sheet taller, never clipped.
    // A sheet keeps its size: no resize handles, and the window manager offers no maximise.
    setFixedSize(contentWidth, contentHeight);
}

void URLListEntrySheet::present(QWidget* over, const QString& key, Completion completion)
{
    QWidget* parentWindow = over ? over->window() : nullptr;
    // Answered directly, because the sheet never opens and no finished signal would follow.
    if (!parentWindow) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    m_completion = std::move(completion);
    m_parentWindow = parentWindow;
    m_bodyLabel->setText(L10n::tr(L10nKey::settingsBindURLBodyFormat, DoubleTapMenu::keyName(key)));
    // An empty palette removes the red that an earlier refusal may have left on the label.
    m_bodyLabel->setPalette(QPalette());
    m_textView->clear();
    // The flags are passed again because setParent() without them would turn the sheet into a
    // plain child widget inside the window.
    setParent(parentWindow, windowFlags());
    setWindowModality(Qt::WindowModal);
    // open() returns at once; the answer arrives later through complete().
    open();
    focusTextView();
}

void URLListEntrySheet::focusTextView()
{
    m_textView->setFocus(Qt::OtherFocusReason);
    // Once more after the window manager has mapped the sheet and moved focus around.
    QTimer::singleShot(0, this, [this] { m_textView->setFocus(Qt::OtherFocusReason); });
}

void URLListEntrySheet::confirmBinding()
{
    // Guards against a second chord or click after the answer has been taken.
    if (!m_completion)
        return;
    // A link the import would refuse stays here, where the user can still mend it.
    if (const std::optional<QString> reason
        = BindableURLCheck::refusalReasonForEntries(m_textView->toPlainText())) {
        // The callback stays stored and the text untouched, so the user can correct the entry and
        // confirm again.
        showRefusal(*reason);
        return;
    }
    done(QDialog::Accepted);
}

void URLListEntrySheet::showRefusal(const QString& reason)
{
    QPalette refusal = m_bodyLabel->palette();
    refusal.setColor(QPalette::WindowText, DarkAppearanceColours::systemRed());
    refusal.setColor(QPalette::PlaceholderText, DarkAppearanceColours::systemRed());
    m_bodyLabel->setPalette(refusal);
    // The reason takes the place of the instructions until the next present() sets them again.
    m_bodyLabel->setText(reason);
    m_textView->setFocus(Qt::OtherFocusReason);
}

void URLListEntrySheet::cancel()
{
    if (!m_completion)
        return;
    done(QDialog::Rejected);
}

void URLListEntrySheet::complete(int result)
{
    // Callback and window are both cleared before the call, so a callback that calls present()
    // again does not have its new state wiped here.
    Completion completion = std::exchange(m_completion, {});
    SheetWindow::giveFocusBack(m_parentWindow);
    m_parentWindow.clear();
    if (!completion)
        return;
    // The text view is cleared only by present(), so it still holds what was typed.
    if (result == QDialog::Accepted)
        completion(m_textView->toPlainText());
    else
        completion(std::nullopt);
}

bool URLListEntrySheet::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the chord here, so no line break is added to the text, even when the
    // entry is refused.
    if (watched == m_textView && event->type() == QEvent::KeyPress) {
        // The text view would take the chord as a line break before the sheet saw it.
        if (isBindChord(*static_cast<QKeyEvent*>(event))) {
            confirmBinding();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gets the keys that the focused child did not accept; the base class handles the rest, Escape
// among them.
void URLListEntrySheet::keyPressEvent(QKeyEvent* event)
{
    // The buttons leave the chord to the sheet.
    if (isBindChord(*event)) {
        confirmBinding();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quorvel

/*
 * Builds the calculator window and turns key clicks, typing and Return into one flow. A clicked
 * key reaches keyTapped, which asks CalculatorInputEditing for an edit of the field; apply writes
 * it back, and the field's textChanged signal runs evaluateLive, as it does for typing. That keeps
 * m_liveResult and the board in step with the text. commitLine moves the live result into
 * m_history and m_lastCommittedValue, copies it and has renderTape redraw the tape. buildContent
 * must run before the other methods, since they use the widgets it creates.
 */
#include "app/desk/CalculatorWindow.h"

#include "app/desk/CalculatorKeyButton.h"
#include "app/editor/KeyGridStyle.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/views/EmptyStateView.h"
#include "app/views/ProductAppearance.h"
#include "app/views/WindowPlacement.h"
#include "core/actions/ActionReceipt.h"
#include "core/calculator/ExpressionCalculator.h"
#include "core/execution/FeedbackTiming.h"
#include "core/l10n/L10n.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace quorvel {
namespace {

using Role = CalculatorKeyButton::Role;

struct RosterKey {
    // keyTapped compares this title, m_keys is indexed by it, and for an operator its character
    // goes on to the editing code. Plus and equals are full-width here but shown as ASCII, so a
    // lookup with a plain "+" or "=" finds no key.
    const char16_t* title; // the key's identifier
    const char16_t* shown;
    Role role;
    std::optional<L10nKey> tooltip; // the title itself when none
};

constexpr int keypadRows = 5;
// The layout of the keypad, row by row, built once on the first call and shared by buildKeypad and
// retranslate. The last row has three keys and an empty entry, because "0" takes two columns. A
// new title also needs a branch in keyTapped, or it is handled as a digit or operator when it is
// one character long and ignored when it is longer.
const std::array<std::array<std::optional<RosterKey>, 4>, keypadRows>& keypadRoster()
{
    static const std::array<std::array<std::optional<RosterKey>, 4>, keypadRows> roster = { {
        { { RosterKey { u"C", u"C", Role::utility, L10nKey::calculatorClearInput },
            RosterKey { u"±", u"±", Role::utility, L10nKey::calculatorToggleSign },
            RosterKey { u"%", u"%", Role::utility, L10nKey::calculatorPercent },
            RosterKey { u"÷", u"÷", Role::operatorKey, std::nullopt } } },
        { { RosterKey { u"7", u"7", Role::number, std::nullopt },
            RosterKey { u"8", u"8", Role::number, std::nullopt },
            RosterKey { u"9", u"9", Role::number, std::nullopt },
            RosterKey { u"×", u"×", Role::operatorKey, std::nullopt } } },
        { { RosterKey { u"4", u"4", Role::number, std::nullopt },
            RosterKey { u"5", u"5", Role::number, std::nullopt },
            RosterKey { u"6", u"6", Role::number, std::nullopt },
            RosterKey { u"−", u"−", Role::operatorKey, std::nullopt } } },
        { { RosterKey { u"1", u"1", Role::number, std::nullopt },
            RosterKey { u"2", u"2", Role::number, std::nullopt },
            RosterKey { u"3", u"3", Role::number, std::nullopt },
            RosterKey { u"＋", u"+", Role::operatorKey, std::nullopt } } },
        { { RosterKey { u"0", u"0", Role::number, std::nullopt },
            RosterKey { u".", u".", Role::number, std::nullopt },
            RosterKey { u"＝", u"=", Role::equals, L10nKey::calculatorEquals }, std::nullopt } },
    } };
    return roster;
}

// Backspace sits beside the field and not in the roster, so buildContent and retranslate each
// handle it separately.
const QString backspaceTitle = QStringLiteral("⌫");
constexpr int margin = 16;

// Rewrites the " = ? " inside an expression as an arrow, for the board and the tape alike. The
// replacement works on a copy, so the result passed in keeps its text.
QString echoDisplay(const CalculatorResult& result)
{
    return QString(result.expressionDisplay).replace(QStringLiteral(" = ? "), QStringLiteral(" → "));
}

// The tinted board behind the answer.
class ResultBoard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(path, KeyGridStyle::withAlpha(CalculatorKeyButton::accentColour(), 0.12));
    }
};

// The framed area that holds the tape.
class TapeSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole frame
        // inside the widget: at a width of 200 the path runs from 0.5 to 199.5 and the line covers
        // 0 to 200.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(path, KeyGridStyle::withAlpha(KeyGridStyle::controlBackground(), 0.5));
        painter.setPen(KeyGridStyle::withAlpha(palette().color(QPalette::Mid), 0.4));
        painter.drawPath(path);
    }
};

// Makes a flat button for the tape's header. When the icon theme lacks the icon, the fallback
// character stands in, so the button is not blank.
QToolButton* makeHeaderButton(const QString& themeIcon, const QString& fallback, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    const QIcon icon = QIcon::fromTheme(themeIcon);
    if (icon.isNull())
        button->setText(fallback);
    else
        button->setIcon(icon);
    button->setAutoRaise(true);
    // Without focus on click, the typing stays in the expression field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CalculatorWindow::CalculatorWindow(ClipboardNumberProvider clipboardNumber, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_clipboardNumber(std::move(clipboardNumber))
{
    setObjectName(QStringLiteral("calculatorWindow"));
    ProductAppearance::applyDark(this);
    resize(590, 500);
    setMinimumSize(520, 530);
    // The calls below use the widgets made here. setResultText gives the board its first text and
    // font size, and renderTape with an empty history shows the empty state and disables the copy
    // and clear buttons.
    buildContent();
    retranslate();
    setResultText(QStringLiteral("0"));
    renderTape();
}

CalculatorWindow::~CalculatorWindow() = default;

// Creates the widgets and connects them, from top to bottom: board, input row, then tape and
// keypad side by side. Parents own the widgets; the member pointers and m_keys only refer to them.
// Texts that depend on the language are mostly left to retranslate.
void CalculatorWindow::buildContent()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(margin, margin, margin, margin);
    root->setSpacing(0);

    auto* board = new ResultBoard(this);
    auto* boardLayout = new QVBoxLayout(board);
    boardLayout->setContentsMargins(14, 10, 14, 10);
    boardLayout->setSpacing(2);
    m_echoLabel = new QLabel(board);
    m_echoLabel->setObjectName(QStringLiteral("calculatorEcho"));
    m_echoLabel->setFont(KeyGridStyle::monospacedSystemFont(12, QFont::Normal));
    m_echoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette echoPalette = m_echoLabel->palette();
    echoPalette.setColor(QPalette::WindowText, ProductAppearance::secondaryLabelColour());
    m_echoLabel->setPalette(echoPalette);
    // Ignoring the width hint keeps a long expression from widening the window; the label takes
    // the width the board has. The result label below does the same and wraps.
    m_echoLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_resultLabel = new QLabel(board);
    m_resultLabel->setObjectName(QStringLiteral("calculatorResult"));
    m_resultLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_resultLabel->setWordWrap(true);
    m_resultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_resultLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    boardLayout->addWidget(m_echoLabel);
    boardLayout->addWidget(m_resultLabel);
    root->addWidget(board);
    root->addSpacing(10);

    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("calculatorInput"));
    m_input->setFont(KeyGridStyle::monospacedSystemFont(15, QFont::Normal));
    m_input->setFixedHeight(36);
    // textChanged also fires when the program sets the text, unlike textEdited. apply and
    // commitLine rely on that to get the answer recomputed.
    connect(m_input, &QLineEdit::textChanged, this, [this] { evaluateLive(); });
    connect(m_input, &QLineEdit::returnPressed, this, &CalculatorWindow::commitLine);
    auto* backspace = new CalculatorKeyButton(backspaceTitle, Role::utility, this);
    backspace->setFixedSize(44, 36);
    connect(backspace, &QAbstractButton::clicked, this, [this] { keyTapped(backspaceTitle); });
    // Registered like a roster key, so that key() and retranslate find it.
    m_keys.insert(backspaceTitle, backspace);
    inputRow->addWidget(m_input, 1);
    inputRow->addWidget(backspace);
    root->addLayout(inputRow);
    root->addSpacing(12);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(12);
    auto* surface = new TapeSurface(this);
    surface->setObjectName(QStringLiteral("calculatorHistory"));
    auto* surfaceLayout = new QVBoxLayout(surface);
    surfaceLayout->setContentsMargins(12, 12, 10, 10);
    surfaceLayout->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(2, 0, 0, 0);
    header->setSpacing(6);
    m_tapeTitle = new QLabel(surface);
    m_tapeTitle->setFont(KeyGridStyle::systemFont(12, QFont::DemiBold));
    m_copyAll = makeHeaderButton(QStringLiteral("edit-copy"), QStringLiteral("❐"), surface);
    m_clear = makeHeaderButton(QStringLiteral("edit-delete"), QStringLiteral("✕"), surface);
    connect(m_copyAll, &QAbstractButton::clicked, this, &CalculatorWindow::copyAll);
    connect(m_clear, &QAbstractButton::clicked, this, &CalculatorWindow::clearTape);
    header->addWidget(m_tapeTitle);
    header->addStretch(1);
    header->addWidget(m_copyAll);
    header->addWidget(m_clear);
    surfaceLayout->addLayout(header);
    m_tapeView = new QTextEdit(surface);
    m_tapeView->setObjectName(QStringLiteral("calculatorTape"));
    m_tapeView->setReadOnly(true);
    m_tapeView->setFrameShape(QFrame::NoFrame);
    // A click can focus the tape to select text, but Tab skips it.
    m_tapeView->setFocusPolicy(Qt::ClickFocus);
    // The viewport and the text area stay unpainted so that the plate drawn by TapeSurface shows
    // through.
    m_tapeView->viewport()->setAutoFillBackground(false);
    m_tapeView->setStyleSheet(QStringLiteral("background: transparent;"));
    m_tapeView->document()->setDocumentMargin(2);
    surfaceLayout->addWidget(m_tapeView, 1);
    m_emptyState = new EmptyStateView(QStringLiteral("accessories-calculator"),
        L10n::tr(L10nKey::calculatorHistoryEmptyTitle), QString(), m_tapeView);
    // The layout belongs to the text view itself, which centres the empty state over the tape
    // instead of taking room beside it.
    auto* overlay = new QVBoxLayout(m_tapeView);
    overlay->setContentsMargins(8, 8, 8, 8);
    overlay->addWidget(m_emptyState, 0, Qt::AlignCenter);
    lower->addWidget(surface, 1);
    // The keypad takes the history's height within its own bounds, and when the history is
    // taller it keeps to the bottom: the space left over goes above it, never into its keys.
    auto* keypadColumn = new QVBoxLayout;
    keypadColumn->setSpacing(0);
    keypadColumn->addStretch(0);
    keypadColumn->addWidget(buildKeypad(), 1);
    lower->addLayout(keypadColumn);
    root->addLayout(lower, 1);
}

// Fills a grid from the roster, storing each key in m_keys under its title. With gaps of 8, the
// fixed width leaves (248 − 3 × 8) / 4 = 56 pixels a column, and the height bounds leave (304 −
// 32) / 5 = 54.4 to (360 − 32) / 5 = 65.6 pixels a row.
QWidget* CalculatorWindow::buildKeypad()
{
    auto* keypad = new QWidget(this);
    keypad->setObjectName(QStringLiteral("calculatorKeypad"));
    keypad->setFixedWidth(248);
    keypad->setMinimumHeight(304);
    keypad->setMaximumHeight(360);
    auto* grid = new QGridLayout(keypad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (int row = 0; row < keypadRows; ++row) {
        int column = 0;
        for (const std::optional<RosterKey>& entry : keypadRoster()[row]) {
            if (!entry)
                continue;
            const QString title = QString::fromUtf16(entry->title);
            auto* key = new CalculatorKeyButton(QString::fromUtf16(entry->shown), entry->role, keypad);
            key->setObjectName(title);
            // The title is captured by value because the local string is gone by the time the key
            // is clicked.
            connect(key, &QAbstractButton::clicked, this, [this, title] { keyTapped(title); });
            m_keys.insert(title, key);
            // "0" spans two columns in the last row.
            const int span = title == u"0" ? 2 : 1;
            grid->addWidget(key, row, column, 1, span);
            // The column advances by the span and not by the roster index: "0" fills columns 0 and
            // 1, "." goes to 2 and "＝" to 3.
            column += span;
        }
    }
    return keypad;
}

void CalculatorWindow::retranslate()
{
    setWindowTitle(L10n::tr(L10nKey::calculatorWindowTitle));
    m_input->setPlaceholderText(L10n::tr(L10nKey::calculatorInputPlaceholder));
    m_input->setToolTip(L10n::tr(L10nKey::calculatorFooterHint));
    m_tapeTitle->setText(L10n::tr(L10nKey::calculatorTapeTitle));
    m_emptyState->setTitle(L10n::tr(L10nKey::calculatorHistoryEmptyTitle));
    m_emptyState->setToolTip(L10n::tr(L10nKey::calculatorHistoryEmptyHint));
    // Icons and symbols say little to a screen reader, so the tooltip's text doubles as the
    // accessible name. The button must exist: a title absent from m_keys would give a null pointer
    // here.
    auto tip = [](QAbstractButton* button, const QString& text) {
        button->setToolTip(text);
        button->setAccessibleName(text);
    };
    tip(m_copyAll, L10n::tr(L10nKey::calculatorCopyAll));
    tip(m_clear, L10n::tr(L10nKey::calculatorClearHistory));
    tip(m_keys.value(backspaceTitle), L10n::tr(L10nKey::calculatorBackspace));
    for (const auto& row : keypadRoster()) {
        for (const std::optional<RosterKey>& entry : row) {
            if (!entry)
                continue;
            const QString title = QString::fromUtf16(entry->title);
            tip(m_keys.value(title), entry->tooltip ? L10n::tr(*entry->tooltip) : title);
        }
    }
}

void CalculatorWindow::present()
{
    // A window already on screen stays where the user has moved it.
    if (!isVisible())
        WindowPlacement::centreOnWorkScreen(*this);
    WindowPlacement::showInFront(*this);
    m_input->setFocus(Qt::ActiveWindowFocusReason);
}

QString CalculatorWindow::resultText() const
{
    return m_resultLabel->text();
}

QString CalculatorWindow::echoText() const
{
    return m_echoLabel->text();
}

int CalculatorWindow::resultPixelSize() const
{
    return m_resultLabel->font().pixelSize();
}

QString CalculatorWindow::tapeText() const
{
    return m_tapeView->toPlainText();
}

bool CalculatorWindow::isEmptyStateVisible() const
{
    // Asks whether the view was hidden explicitly, so the answer holds even before the window
    // itself is shown; isVisible would be false then.
    return !m_emptyState->isHidden();
}

// Returns null for a title that is not registered.
QAbstractButton* CalculatorWindow::key(const QString& title) const
{
    return m_keys.value(title);
}

// Describes the field as text, start and selection length for the editing code. With "34" selected
// in "12+34" the start is 3 and the length 2; the selection's own start is used because the cursor
// may stand at either end of it. Without a selection the start is the cursor and the length 0.
CalculatorInputEditing::Field CalculatorWindow::currentField() const
{
    if (m_input->hasSelectedText())
        return CalculatorInputEditing::clamped(
            { m_input->text(), m_input->selectionStart(), m_input->selectedText().size() });
    return CalculatorInputEditing::clamped({ m_input->text(), m_input->cursorPosition(), 0 });
}

// Maps a key's title to its edit. The order matters: backspace, "±", "%" and "." are single
// characters too, so they must be tested before the last branch, which treats what is left, "÷",
// "×", "−" and "＋", as binary operators. These also learn whether there is a committed value to
// continue from.
void CalculatorWindow::keyTapped(const QString& title)
{
    using Editing = CalculatorInputEditing;
    const Editing::Field field = currentField();
    if (title == u"＝") {
        commitLine();
        // After a commit the field is empty and the cursor goes to 0; when there was nothing to
        // commit, the text stays and the cursor goes to its end.
        focusInput(m_input->text().size());
    } else if (title == u"C") {
        apply(Editing::clear());
    } else if (title == backspaceTitle) {
        apply(Editing::backspace(field));
    } else if (title == u"±") {
        apply(Editing::toggleSign(field));
    } else if (title == u"%") {
        apply(Editing::percent(field));
    } else if (title == u".") {
        apply(Editing::decimalPoint(field));
    } else if (title.size() == 1 && title.front().isDigit()) {
        apply(Editing::digit(field, title.front()));
    } else if (title.size() == 1) {
        apply(Editing::binaryOperator(field, title.front(), m_lastCommittedValue.has_value()));
    }
}

// Puts an edit into the field; no edit leaves text, cursor and focus as they are. After a commit
// the field is empty while the board still shows the committed answer, so an edit that yields
// empty text again must refresh the board itself.
void CalculatorWindow::apply(const std::optional<CalculatorInputEditing::Edit>& edit)
{
    if (!edit)
        return;
    // Setting the same text emits no change, so the answer is brought up to date here too.
    const bool unchanged = edit->text == m_input->text();
    m_input->setText(edit->text);
    if (unchanged)
        evaluateLive();
    // setText moves the cursor to the end, so the edit's own position is set afterwards.
    focusInput(edit->cursor);
}

void CalculatorWindow::focusInput(qsizetype position)
{
    m_input->setFocus(Qt::OtherFocusReason);
    m_input->setCursorPosition(static_cast<int>(std::clamp<qsizetype>(position, 0, m_input->text().size())));
}

void CalculatorWindow::evaluateLive()
{
    // Calling an empty std::function throws, so a window made without a provider evaluates with no
    // clipboard number. The provider is asked again on each evaluation.
    const std::optional<double> clipboardNumber = m_clipboardNumber ? m_clipboardNumber() : std::nullopt;
    const QString text = m_input->text();
    m_liveResult = ExpressionCalculator::evaluate(text, m_lastCommittedValue, clipboardNumber);
    if (m_liveResult) {
        setResultText(m_liveResult->copyText);
        m_echoLabel->setText(echoDisplay(*m_liveResult) + QStringLiteral(" ="));
    } else {
        // Without a result the board repeats the typed text, or "0" for an empty field, and the
        // echo line is blank.
        setResultText(text.isEmpty() ? QStringLiteral("0") : text);
        m_echoLabel->clear();
    }
}

// Shrinks the font as the text grows: up to 10 characters get 20 pixels, up to 15 get 15, and
// longer ones 13. A 12-character answer is therefore drawn at 15.
void CalculatorWindow::setResultText(const QString& text)
{
    const qsizetype length = text.size();
    const int size = length <= 10 ? 20 : length <= 15 ? 15 : 13;
    if (m_resultLabel->font().pixelSize() != size)
        m_resultLabel->setFont(KeyGridStyle::monospacedSystemFont(size, QFont::DemiBold));
    m_resultLabel->setText(text);
}

// Moves the live answer to the tape, the clipboard and the receipt, then empties the field.
// Without a live result it does nothing.
void CalculatorWindow::commitLine()
{
    if (!m_liveResult)
        return;
    // A copy is needed because clearing the field below runs evaluateLive, which overwrites
    // m_liveResult.
    const CalculatorResult committed = *m_liveResult;
    const HistoryLine line { echoDisplay(committed), committed.copyText };
    m_history.append(line);
    // A result that carries no number leaves the previous value in place for the next expression.
    if (committed.value)
        m_lastCommittedValue = committed.value;
    m_input->clear();
    // clear() emits no signal when the field was already empty, so the evaluation is run
    // explicitly to match m_liveResult to the empty field.
    m_liveResult.reset();
    evaluateLive();
    // These two lines must follow evaluateLive, which has just set the board for an empty field;
    // they put the committed answer back until the next change.
    setResultText(line.result);
    m_echoLabel->setText(line.expression + QStringLiteral(" ="));
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(line.result);
    }
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt { L10n::tr(L10nKey::calculatorCopiedFormat, line.result) },
        FeedbackTiming::receiptSeconds);
    renderTape();
}

// Lines are joined without a trailing line break, and an empty tape gives an empty string.
QString CalculatorWindow::historyCopyText() const
{
    QStringList lines;
    for (const HistoryLine& line : m_history)
        lines.append(line.expression + QStringLiteral(" = ") + line.result);
    return lines.join(u'\n');
}

// Rebuilds the whole tape from m_history, so call it after each change to that list. It also
// scrolls to the newest line and switches the empty state and both header buttons.
void CalculatorWindow::renderTape()
{
    const QString expressionFont = KeyGridStyle::monospacedSystemFont(13, QFont::Medium).family();
    QString html;
    for (const HistoryLine& line : m_history) {
        html += QStringLiteral("<p style=\"margin-bottom:10px; font-family:'%1';\">"
                               "<span style=\"font-size:13px; font-weight:500;\">%2</span>"
                               "<span style=\"font-size:12.5px; color:%3; white-space:pre;\">  =  </span>"
                               "<span style=\"font-size:13px; font-weight:600;\">%4</span></p>")
                    .arg(expressionFont, line.expression.toHtmlEscaped(),
                        ProductAppearance::tertiaryLabelColour().name(), line.result.toHtmlEscaped());
    }
    m_tapeView->setHtml(html);
    m_tapeView->verticalScrollBar()->setValue(m_tapeView->verticalScrollBar()->maximum());
    const bool hasLines = !m_history.isEmpty();
    m_emptyState->setHidden(hasLines);
    m_copyAll->setEnabled(hasLines);
    m_clear->setEnabled(hasLines);
}

void CalculatorWindow::copyAll()
{
    // An empty tape leaves the clipboard's content alone.
    if (m_history.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(historyCopyText());
    }
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt { L10n::tr(L10nKey::calculatorCopiedAll) }, FeedbackTiming::receiptSeconds);
}

void CalculatorWindow::clearTape()
{
    if (m_history.isEmpty())
        return;
    m_history.clear();
    // The last value goes with the tape, so later evaluations have no earlier answer to build on.
    m_lastCommittedValue.reset();
    renderTape();
}

} // namespace quorvel

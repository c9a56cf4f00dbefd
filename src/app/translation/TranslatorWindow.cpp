/*
 * Turns typing in either of two panes into a translation shown in the other. A user's edit
 * restarts a single-shot timer; when that fires, requestTranslation() asks the pane model for a
 * request and hands it to the jobs object, whose finished signal leads back to finish(). There the
 * model says whether the result still counts before it reaches a pane or the status line. Text
 * that the window sets itself goes through writeProgrammatically(), so that it is not mistaken for
 * typing and sent back for translation.
 */
#include "app/translation/TranslatorWindow.h"

#include "app/translation/TranslationJobs.h"
#include "app/views/WindowPlacement.h"
#include "core/execution/TranslationTargetResolver.h"
#include "core/l10n/L10n.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quorvel {

TranslatorWindow::TranslatorWindow(TranslationJobs& jobs, QClipboard& clipboard, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_jobs(jobs)
    , m_clipboard(clipboard)
{
    setObjectName(QStringLiteral("translatorWindow"));
    setWindowTitle(L10n::tr(L10nKey::translatorWindowTitle));
    resize(760, 420);
    setMinimumSize(560, 300);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("translatorStatus"));
    QFont small = m_status->font();
    small.setPointSize(11);
    m_status->setFont(small);
    m_left = makePane(TranslatorPane::left, L10n::tr(L10nKey::translatorLeftPlaceholder));
    m_right = makePane(TranslatorPane::right, L10n::tr(L10nKey::translatorRightPlaceholder));
    // Passing false, not leaving it out, gives the label its first style sheet; the flag's initial
    // value alone colours nothing.
    setStatus(L10n::tr(L10nKey::translatorDirectionAuto), false);

    auto* panes = new QHBoxLayout;
    panes->setSpacing(12);
    panes->addWidget(m_left);
    panes->addWidget(m_right);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(m_status, 0, Qt::AlignRight);
    layout->addLayout(panes, 1);

    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMilliseconds);
    // The pane is read when the timer fires, so typing left and then right within the interval
    // translates the right pane only.
    connect(&m_debounce, &QTimer::timeout, this, [this] { requestTranslation(m_pendingPane); });
    connect(&jobs, &TranslationJobs::finished, this, &TranslatorWindow::finish);
}

QPlainTextEdit* TranslatorWindow::makePane(TranslatorPane which, const QString& placeholder)
{
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(
        which == TranslatorPane::left ? QStringLiteral("translatorLeft") : QStringLiteral("translatorRight"));
    edit->setAccessibleName(placeholder);
    edit->setPlaceholderText(placeholder);
    QFont font = edit->font();
    font.setPointSize(15);
    edit->setFont(font);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, which] { userEdited(which); });
    return edit;
}

void TranslatorWindow::present()
{
    WindowPlacement::centreOnWorkScreen(*this);
    WindowPlacement::showInFront(*this);
    if (m_left->toPlainText().isEmpty() && m_right->toPlainText().isEmpty()) {
        const QString text = m_clipboard.text(QClipboard::Clipboard);
        // The limit counts the untrimmed text in UTF-16 units: 4000 still goes in, and 4001 leaves
        // the pane empty rather than cut short.
        if (!text.trimmed().isEmpty() && text.size() <= clipboardPrefillLimit) {
            writeProgrammatically(TranslatorPane::left, text);
            // The write above is hidden from userEdited(), so no timer runs and the request has to
            // be made here.
            requestTranslation(TranslatorPane::left);
        }
    }
    m_left->setFocus();
}

void TranslatorWindow::userEdited(TranslatorPane pane)
{
    if (m_applyingProgrammaticUpdate)
        return;
    m_model.noteEditing(pane);
    m_pendingPane = pane;
    // Starting a running timer restarts it: keys at 0, 200 and 400 ms lead to one request, at
    // about 750 ms.
    m_debounce.start();
}

void TranslatorWindow::requestTranslation(TranslatorPane pane)
{
    const std::optional<TranslatorRequest> request = m_model.edited(pane, this->pane(pane).toPlainText());
    if (!request) {
        writeProgrammatically(opposite(pane), QString());
        setStatus(L10n::tr(L10nKey::translatorDirectionAuto));
        return;
    }
    setStatus(L10n::tr(L10nKey::panelWorkingTranslating), false);
    m_jobs.translate(*request);
}

void TranslatorWindow::finish(
    const TranslatorRequest& request, const QString& translated, const QString& error)
{
    // Staleness is settled before the error is looked at, so a late failure cannot replace the
    // status of newer work. A current failure changes only the status and leaves the panes' texts
    // alone.
    const TranslatorCompletion completion = m_model.completed(request, translated);
    if (completion.isStale)
        return;
    if (!error.isEmpty()) {
        setStatus(error, true);
        return;
    }
    writeProgrammatically(completion.pane, completion.text);
    setStatus(L10n::tr(request.targetLanguageIdentifier == TranslationTargetResolver::english
            ? L10nKey::translatorDirectionToEnglish
            : L10nKey::translatorDirectionToChinese));
}

void TranslatorWindow::writeProgrammatically(TranslatorPane pane, const QString& text)
{
    // setPlainText() emits textChanged before it returns, so the flag needs to be up only around
    // this call. userEdited() then returns early, and the pending pane and timer stay untouched.
    m_applyingProgrammaticUpdate = true;
    this->pane(pane).setPlainText(text);
    m_applyingProgrammaticUpdate = false;
}

// Without isError only the wording changes: the colour and m_statusIsError stay as the last call
// that gave a value left them.
void TranslatorWindow::setStatus(const QString& text, std::optional<bool> isError)
{
    m_status->setText(text);
    if (!isError)
        return;
    m_statusIsError = *isError;
    m_status->setStyleSheet(
        m_statusIsError ? QStringLiteral("color: #ff9500;") : QStringLiteral("color: palette(mid);"));
}

void TranslatorWindow::closeEvent(QCloseEvent* event)
{
    // The panes keep their texts; any result still on its way becomes stale.
    m_debounce.stop();
    m_model.noteEditing(TranslatorPane::left);
    setStatus(L10n::tr(L10nKey::translatorDirectionAuto), false);
    QWidget::closeEvent(event);
}

} // namespace quorvel

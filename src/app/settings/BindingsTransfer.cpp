/*
 * Moves the bindings out to a document and back in, each way starting with a file dialog that
 * leads into a step taking a path. An export encodes the bindings, writes them on the queue and
 * reports when the write is done. An import reads, decodes and asks before anything changes: the
 * bindings are replaced only in the answer to the review box. Failures open an alert over the
 * given window, successes go to the panel's status line. Both dialogs share one pointer, so
 * opening either closes the other.
 */
#include "app/settings/BindingsTransfer.h"

#include "app/bindings/BindingsWiring.h"
#include "app/environment/AppServices.h"
#include "app/views/FileDialogFolder.h"
#include "app/views/NameOnlyFileIconProvider.h"
#include "core/bindings/BindingDocumentCodec.h"
#include "core/editor/ImportReviewText.h"
#include "core/foundation/DataFile.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quorvel {

BindingsTransfer::BindingsTransfer(AppServices& services, BindingsWiring& bindings)
    : m_services(services)
    , m_bindings(bindings)
{
}

void BindingsTransfer::exportBindings(QWidget* over)
{
    // Import uses the same pointer, so a dialog still open from either action goes first and at
    // most one stands at a time.
    if (m_dialog)
        m_dialog->close();
    m_dialog = new QFileDialog(over, L10n::tr(L10nKey::exportConfigTitle));
    NameOnlyFileIconProvider::installOn(*m_dialog);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setAcceptMode(QFileDialog::AcceptSave);
    FileDialogFolder::place(*m_dialog, FileDialogFolder::Kind::documents);
    m_dialog->selectFile(QStringLiteral("Ombril.quorvel"));
    m_dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The signal comes only when a file is accepted; a cancelled dialog exports nothing. The
    // dialog is not modal, so the window it was opened over may be gone by then: the QPointer
    // turns null instead of dangling.
    connect(m_dialog, &QFileDialog::fileSelected, this,
        [this, over = QPointer<QWidget>(over)](const QString& path) { exportTo(path, over); });
    m_dialog->open();
}

// The document is encoded while the capture is built, on the calling thread. The job on the queue
// holds only a path and bytes and never touches the bindings, so later edits neither race with the
// write nor slip into the file.
void BindingsTransfer::exportTo(const QString& path, QWidget* over)
{
    // The bindings as they are now; the disk may take its time.
    m_exports.post<AtomicFile::Outcome>(
        [path, bytes = BindingDocumentCodec::encode(m_bindings.bindings())] {
            // The mode is octal: the owner may read and write, all others only read.
            return DataFile::write(path, bytes, 0644);
        },
        this,
        [this, path, over = QPointer<QWidget>(over)](const AtomicFile::Outcome& written) {
            // Runs with the outcome of the write. A failure shows the writer's own error text, a
            // success names just the file and not its folder.
            if (!written.ok) {
                alert(over, L10n::tr(L10nKey::exportConfigFailed), written.error);
                return;
            }
            reportOnPanel(L10n::tr(L10nKey::exportConfigDoneFormat, QFileInfo(path).fileName()));
        });
}

void BindingsTransfer::importBindings(QWidget* over)
{
    // Closes an open export dialog too, as the pointer is shared.
    if (m_dialog)
        m_dialog->close();
    m_dialog = new QFileDialog(over, L10n::tr(L10nKey::importConfigTitle));
    NameOnlyFileIconProvider::installOn(*m_dialog);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    FileDialogFolder::place(*m_dialog, FileDialogFolder::Kind::documents);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setOption(QFileDialog::DontUseNativeDialog);
    connect(m_dialog, &QFileDialog::fileSelected, this,
        [this, over = QPointer<QWidget>(over)](const QString& path) { importFrom(path, over); });
    m_dialog->open();
}

// Each step stops the import with an alert if it fails, and none of them changes the bindings.
// What gets through is a decoded plan, which still needs the user's consent.
void BindingsTransfer::importFrom(const QString& path, QWidget* over)
{
    const QString fileName = QFileInfo(path).fileName();
    // The limit is 4 * 1024 * 1024 = 4194304 bytes.
    const DataFile::Read read = DataFile::read(path, largestImportBytes);
    // Every state other than a completed read ends here with the same message, whatever the cause.
    if (read.state != DataFile::State::read) {
        alert(over, L10n::tr(L10nKey::importFailedTitle),
            QStringLiteral("Could not read ") + fileName + QLatin1Char('.'));
        return;
    }
    const BindingDocumentCodec::PlanResult decoded
        = BindingDocumentCodec::decodePlan(read.bytes, m_services.settings().featureModuleState());
    // The result holds either an error or a plan. This return has to come before the std::get
    // below, which throws when the variant holds the error.
    if (const auto* error = std::get_if<BindingDocumentError>(&decoded)) {
        alert(over, L10n::tr(L10nKey::importFailedTitle), error->description());
        return;
    }
    confirmAndApply(std::get<BindingImportPlan>(decoded), fileName, over);
}

namespace {

// The message box puts its buttons on the last row of its grid: the widget goes in that row and
// the buttons one lower, so that the reader meets the text before the answers.
void placeAboveButtons(QMessageBox& box, QWidget* widget)
{
    // With any other kind of layout there is no row to aim for, and the widget is not placed.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    auto* buttons = box.findChild<QDialogButtonBox*>();
    // An index of -1 stands for both a missing button box and one that is not in this grid; the
    // widget then takes a new last row across all columns.
    const int index = buttons ? grid->indexOf(buttons) : -1;
    if (index < 0) {
        grid->addWidget(widget, grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    // The position must be read before the removal, because the index means nothing for the button
    // box afterwards. With the buttons on row 3, the widget takes row 3 and the buttons go to row
    // 4 with their old column and spans.
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // Only the layout lets go of the button box; it remains a child of the message box.
    grid->removeWidget(buttons);
    grid->addWidget(widget, row, 0, 1, grid->columnCount());
    grid->addWidget(buttons, row + 1, column, rowSpan, columnSpan);
}

} // namespace

// Shows the review and returns at once; the replacement happens in the finished handler. The
// handler captures the plan by value, since the caller's decoded result is gone before the user
// answers.
void BindingsTransfer::confirmAndApply(const BindingImportPlan& plan, const QString& fileName, QWidget* over)
{
    auto* review = new QMessageBox(QMessageBox::Warning, L10n::tr(L10nKey::importConfirmTitle),
        L10n::tr(L10nKey::importConfirmTitle), QMessageBox::NoButton, over);
    review->setObjectName(QStringLiteral("importReview"));
    review->setAttribute(Qt::WA_DeleteOnClose);
    review->setInformativeText(L10n::tr(L10nKey::importConfirmBodyFormat, ImportReviewText::quoted(fileName),
                                   static_cast<int>(plan.bindings.size()))
        + QStringLiteral("\n\n") + L10n::tr(L10nKey::importReviewInstruction));
    auto* text = new QPlainTextEdit(
        ImportReviewText::text(plan.reviewItems, m_services.settings().globalTriggerModifier()));
    text->setObjectName(QStringLiteral("importReviewText"));
    text->setReadOnly(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    text->setFont(mono);
    text->setFixedSize(620, 340);
    placeAboveButtons(*review, text);
    QPushButton* replace
        = review->addButton(L10n::tr(L10nKey::importConfirmReplace), QMessageBox::AcceptRole);
    review->addButton(L10n::tr(L10nKey::commonCancel), QMessageBox::RejectRole);
    review->setDefaultButton(replace);
    connect(review, &QMessageBox::finished, this, [this, review, replace, plan, over = QPointer<QWidget>(over)] {
        // Only the Replace button goes on. Cancel, Escape and closing the box all end here with
        // the bindings as they were.
        if (review->clickedButton() != static_cast<QAbstractButton*>(replace))
            return;
        const BindingsWiring::ReplacedBindingsOutcome outcome
            = m_bindings.replaceBindings(plan.bindings, plan.triggerResolver);
        // Nothing was replaced. With a bindings file path the save failed and its error is
        // appended; without one the store could not be reached and there is no error text to add.
        if (!outcome) {
            alert(over, L10n::tr(L10nKey::importFailedTitle),
                m_bindings.bindingsFilePath()
                    ? QStringLiteral(
                          "Could not save the imported configuration; your current bindings are unchanged.\n")
                        + outcome.error
                    : QStringLiteral(
                        "Could not access the bindings store; your current bindings are unchanged."));
            return;
        }
        const int count = static_cast<int>(plan.bindings.size());
        // The backup is named only when the outcome carries a path, and only by its file name.
        const QString message = outcome.backupPath ? L10n::tr(L10nKey::importedCountWithBackupFormat, count,
                                    QFileInfo(*outcome.backupPath).fileName())
                                                   : L10n::tr(L10nKey::importedCountFormat, count);
        reportOnPanel(message);
        emit imported(message);
    });
    m_review = review;
    review->open();
}

// The title is given twice, as window title and as main text, because macOS does not show the
// window title of a message box. The call does not wait for the answer, and the box deletes itself
// when closed.
void BindingsTransfer::alert(QWidget* over, const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, over);
    box->setObjectName(QStringLiteral("bindingsTransferAlert"));
    box->setInformativeText(text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void BindingsTransfer::reportOnPanel(const QString& message)
{
    m_services.panel().setStatus(message, false);
}

} // namespace quorvel

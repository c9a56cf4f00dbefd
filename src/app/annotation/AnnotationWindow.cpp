/*
 * Runs one annotation editor, keeping toolbar and canvas in step and turning the canvas's picture
 * and document into PNG bytes. Toolbar clicks change the canvas and then focus it; shortcut keys
 * come from the canvas to handleShortcut(), and keys nobody took end in keyPressEvent(). Copy and
 * Save both start with renderedPng(). Copy then waits for the owner to call copyTaken(), while
 * Save hands the bytes to a queue that reports to savedTo(); these two are where the document is
 * committed. m_exportOptions is what rendering uses, so it has to follow the toolbar's switches.
 */
#include "app/annotation/AnnotationWindow.h"

#include "app/annotation/AnnotationCanvasView.h"
#include "app/annotation/AnnotationToolbar.h"
#include "app/views/FileDialogFolder.h"
#include "app/views/HorizontalScrollStrip.h"
#include "app/views/NameOnlyFileIconProvider.h"
#include "app/views/WindowPlacement.h"
#include "core/annotation/AnnotationColorPreference.h"
#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/annotation/ScreenshotAnnotationRendererError.h"
#include "core/annotation/ScreenshotExportOptionsDefaults.h"
#include "core/foundation/AtomicFile.h"
#include "core/foundation/SerialQueue.h"
#include "core/l10n/L10n.h"
#include "core/settings/PreferenceStore.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

AnnotationWindow::AnnotationWindow(QImage image, std::optional<ScreenshotAnnotationDocument> document,
    Collaborators collaborators, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_collaborators(std::move(collaborators))
    , m_toolbar(new AnnotationToolbar)
{
    // Dereferenced just below and again at every change of colour or export switch, so null is not
    // allowed.
    Q_ASSERT(m_collaborators.preferences);
    // Has to come before the next statement, which moves the image into the canvas; measured after
    // that, it would be empty.
    if (!document)
        document = ScreenshotAnnotationDocument { ScreenshotAnnotationRenderer::canvasSize(image), {} };
    m_canvas = new AnnotationCanvasView(std::move(image), std::move(*document));
    m_exportOptions = ScreenshotExportOptionsDefaults::load(*m_collaborators.preferences);

    setWindowTitle(L10n::tr(L10nKey::annotateWindowTitle));
    setObjectName(QStringLiteral("annotationWindow"));
    resize(1200, 620);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The window may be narrower than the toolbar's row: the row scrolls instead of setting a
    // minimum width, and keeps its height.
    column->addWidget(new HorizontalScrollStrip(m_toolbar));
    column->addWidget(m_canvas, 1);

    // The stored colour goes to canvas and toolbar separately, as neither tells the other.
    const AnnotationColor color = AnnotationColorPreference::load(*m_collaborators.preferences);
    m_canvas->setAnnotationColor(color);
    m_toolbar->markColor(color);
    m_toolbar->setExportOptions(m_exportOptions);
    // The result tells the canvas whether the key was used; false lets it travel on to this
    // window.
    m_canvas->setOnKeyboardShortcut(
        [this](const AnnotationKeyboardShortcut& shortcut) { return handleShortcut(shortcut); });

    // Shortcuts arrive through the canvas, so the handlers here end by giving it the keyboard.
    connect(m_toolbar, &AnnotationToolbar::toolChosen, this, [this](AnnotationTool tool) {
        m_canvas->setTool(tool);
        m_canvas->setFocus();
    });
    connect(m_toolbar, &AnnotationToolbar::colorChosen, this, &AnnotationWindow::chooseColor);
    connect(m_toolbar, &AnnotationToolbar::dashedToggled, this, [this](bool dashed) {
        m_canvas->setDashedStroke(dashed);
        m_canvas->setFocus();
    });
    // The status changes only when something was undone, so a click with an empty history leaves
    // the last message standing.
    connect(m_toolbar, &AnnotationToolbar::undoRequested, this, [this] {
        if (m_canvas->undoLast())
            m_toolbar->setStatus(L10n::tr(L10nKey::annotateUndone));
        m_canvas->setFocus();
    });
    connect(m_toolbar, &AnnotationToolbar::redoRequested, this, [this] {
        if (m_canvas->redoLast())
            m_toolbar->setStatus(L10n::tr(L10nKey::annotateRedone));
        m_canvas->setFocus();
    });
    connect(
        m_toolbar, &AnnotationToolbar::exportOptionsToggled, this, &AnnotationWindow::exportOptionsToggled);
    connect(m_toolbar, &AnnotationToolbar::copyRequested, this, &AnnotationWindow::copyAnnotatedImage);
    connect(m_toolbar, &AnnotationToolbar::saveRequested, this, &AnnotationWindow::saveAnnotatedImage);
}

AnnotationWindow::~AnnotationWindow() = default;

// Placed before it is shown, so the window does not appear in one spot and jump to another.
void AnnotationWindow::present()
{
    WindowPlacement::centreOnWorkScreen(*this);
    WindowPlacement::showInFront(*this);
    m_canvas->setFocus(Qt::ActiveWindowFocusReason);
}

// A status already on display stays in the language it was written in; the next message uses the
// new one.
void AnnotationWindow::refreshTexts()
{
    setWindowTitle(L10n::tr(L10nKey::annotateWindowTitle));
    m_toolbar->refreshTexts();
}

// Returns true when the key was used. The toolbar's setters send no signal, so canvas and toolbar
// are both updated by hand here.
bool AnnotationWindow::handleShortcut(const AnnotationKeyboardShortcut& shortcut)
{
    using Kind = AnnotationKeyboardShortcut::Kind;
    switch (shortcut.kind) {
    case Kind::selectTool:
        m_toolbar->selectTool(shortcut.tool);
        m_canvas->setTool(shortcut.tool);
        break;
    case Kind::toggleDashed:
        // The canvas holds the state: it is flipped first and the button then copies it. From
        // solid, dashedStroke() goes from false to true and the button becomes checked.
        m_canvas->setDashedStroke(!m_canvas->dashedStroke());
        m_toolbar->setDashed(m_canvas->dashedStroke());
        break;
    case Kind::undo:
        if (m_canvas->undoLast())
            m_toolbar->setStatus(L10n::tr(L10nKey::annotateUndone));
        break;
    case Kind::exitSession:
        return false; // Escape goes on to the window, which closes
    }
    m_canvas->setFocus();
    return true;
}

void AnnotationWindow::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag says where a key sits, not what was held down, so it must not spoil the
    // comparison below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Shift is taken out before comparing because it only chooses between undo and redo. Ctrl+Z
    // and Ctrl+Shift+Z both leave Ctrl and match; Ctrl+Alt+Z leaves Ctrl and Alt and does not.
    if (event->key() == Qt::Key_Z && (modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier) {
        // Redo shows no status here; only the Redo button does.
        const bool changed = modifiers & Qt::ShiftModifier ? m_canvas->redoLast() : m_canvas->undoLast();
        // With nothing to undo or redo the event is not accepted here and goes on to QWidget.
        if (changed)
            return event->accept();
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

// closed() goes out while the window is still whole, so the owner can compare or forget its
// pointer before a deletion on close takes place.
void AnnotationWindow::closeEvent(QCloseEvent* event)
{
    emit closed();
    QWidget::closeEvent(event);
}

// Saved at the moment of choice, so an editor opened next starts with this colour even while this
// one stays open.
void AnnotationWindow::chooseColor(AnnotationColor color)
{
    m_canvas->setAnnotationColor(color);
    AnnotationColorPreference::save(color, *m_collaborators.preferences);
    m_toolbar->markColor(color);
    m_canvas->setFocus();
}

void AnnotationWindow::exportOptionsToggled()
{
    // Both switches are read together, whichever was clicked; the next Copy or Save renders with
    // this value.
    m_exportOptions = m_toolbar->exportOptions();
    ScreenshotExportOptionsDefaults::save(m_exportOptions, *m_collaborators.preferences);
    // Options that change nothing clear the status line instead of announcing a saved setting.
    m_toolbar->setStatus(m_exportOptions.isIdentity() ? QString() : L10n::tr(L10nKey::annotateExportSaved));
    m_canvas->setFocus();
}

std::optional<QByteArray> AnnotationWindow::renderedPng(const QString& failureTitle)
{
    // Both kinds of open field are committed before document() is read; otherwise text still being
    // typed would be absent from the picture and from the document reported later.
    m_canvas->commitActiveTextField();
    m_canvas->commitActiveStepField();
    try {
        return ScreenshotAnnotationRenderer::pngData(
            m_canvas->image(), m_canvas->document(), m_exportOptions);
    } catch (const ScreenshotAnnotationRendererError& error) {
        // The caller chooses the title, so the same rendering error reads as a failed copy or a
        // failed save.
        alert(failureTitle, error.description());
        return std::nullopt;
    }
}

// Says nothing about success itself: a clipboard can refuse the bytes, so status and commit wait
// in copyTaken().
void AnnotationWindow::copyAnnotatedImage()
{
    const std::optional<QByteArray> png = renderedPng(L10n::tr(L10nKey::annotateCopyFailed));
    if (!png)
        return;
    emit pngCopyRequested(*png);
}

void AnnotationWindow::copyTaken()
{
    m_toolbar->setStatus(L10n::tr(L10nKey::annotateCopied));
    // Commit before focus: the owner stores the document before another application gets the
    // keyboard.
    emit annotationsCommitted(m_canvas->document());
    restoreFocus();
}

void AnnotationWindow::saveAnnotatedImage()
{
    auto* dialog = new QFileDialog(this, L10n::tr(L10nKey::annotateSaveDialogTitle));
    NameOnlyFileIconProvider::installOn(*dialog);
    // The dialog is made on the heap and outlives this call, so it deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PNG (*.png)"));
    // Added when the typed name has no suffix: "shot" becomes "shot.png", while "shot.jpg" keeps
    // its name and still receives PNG bytes.
    dialog->setDefaultSuffix(QStringLiteral("png"));
    FileDialogFolder::place(*dialog, FileDialogFolder::Kind::pictures);
    dialog->selectFile(QStringLiteral("Annotated Screenshot.png"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Blocks this editor alone; other windows of the application stay usable.
    dialog->setWindowModality(Qt::WindowModal);
    const QPointer<AnnotationWindow> self(this);
    // A cancelled dialog, or one without a file, also gives the keyboard back. The guard turns the
    // handler into nothing once the window is gone.
    connect(dialog, &QFileDialog::finished, this, [self, dialog](int result) {
        if (!self)
            return;
        const QStringList chosen = dialog->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            self->writeAnnotatedImage(chosen.first());
        else
            self->restoreFocus();
    });
    dialog->open();
}

// Rendering stays on the calling thread because it reads the canvas; just the finished bytes go to
// the queue.
void AnnotationWindow::writeAnnotatedImage(const QString& path)
{
    const std::optional<QByteArray> png = renderedPng(L10n::tr(L10nKey::annotateSaveFailed));
    if (!png) {
        restoreFocus();
        return;
    }
    // Made at the first save that needs it and reused by later ones.
    if (!m_collaborators.saves) {
        m_ownSaves = std::make_unique<SerialQueue>(QStringLiteral("com.quorvel.annotation-save"));
        m_collaborators.saves = m_ownSaves.get();
    }
    // The first function runs on the queue and works on its own copies of path and bytes, so edits
    // made meanwhile don't reach the file. Its result, an error text that is empty on success, is
    // passed to savedTo().
    m_collaborators.saves->post<QString>(
        [path, bytes = *png] { return AtomicFile::write(path, bytes).error; }, this,
        [this, path](const QString& failure) { savedTo(path, failure); });
}

// Failure and success both end with the keyboard's return; only success commits. For
// "/pictures/shot.png" the status reads "Saved shot.png".
void AnnotationWindow::savedTo(const QString& path, const QString& failure)
{
    if (!failure.isEmpty()) {
        alert(L10n::tr(L10nKey::annotateSaveFailed), failure);
        restoreFocus();
        return;
    }
    m_toolbar->setStatus(QStringLiteral("Saved ") + QFileInfo(path).fileName());
    emit annotationsCommitted(m_canvas->document());
    restoreFocus();
}

// A handler given by the owner replaces the box altogether.
void AnnotationWindow::alert(const QString& message, const QString& informative)
{
    if (m_collaborators.alert)
        return m_collaborators.alert(message, informative);
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box->button(QMessageBox::Ok)->setText(L10n::tr(L10nKey::commonOK));
    box->setInformativeText(informative);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Returns at once, so callers go on while the box is still up; renderedPng(), for one, has
    // already returned empty.
    box->open();
}

// Just a request: when the owner connected nothing to it, the focus stays where it is.
void AnnotationWindow::restoreFocus()
{
    emit focusRestoreRequested();
}

} // namespace quorvel

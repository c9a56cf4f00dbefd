#include "app/markdown/MarkdownWindow.h"

#include "app/markdown/MarkdownOpeningBar.h"
#include "app/markdown/MarkdownPdfExport.h"
#include "app/markdown/MarkdownPreview.h"
#include "app/markdown/MarkdownRecentsLookout.h"
#include "app/views/SegmentStyle.h"
#include "app/views/WindowPlacement.h"
#include "core/foundation/AtomicFile.h"
#include "core/l10n/L10n.h"
#include "core/markdown/MarkdownFileEncoder.h"
#include "core/markdown/MarkdownFileReader.h"
#include "core/markdown/MarkdownFileWriter.h"
#include "core/markdown/MarkdownPage.h"
#include "core/markdown/MarkdownRecents.h"
#include "core/settings/PreferenceStore.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSplitter>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <limits>
#include <utility>

namespace quorvel {
namespace {

// Fixed English texts of the editor, never translated. (Opening and printing failures are not
// among them: they come from the tables.)
const QString untitled = QStringLiteral("Untitled");
const QString editedSuffix = QStringLiteral(" — Edited");
const QString couldNotSave = QStringLiteral("Could not save the file.");
const QString couldNotExportHTML = QStringLiteral("Could not export HTML.");
const QString couldNotExportPDF = QStringLiteral("Could not export PDF.");
constexpr int collapsedPaneWidth = 4;

// A toolbar button with its key. The key is the window's own shortcut, not the button's: a
// button's text replaces its shortcut with the text's mnemonic, and the texts change with the
// language.
QPushButton* makeToolbarButton(const QKeySequence& shortcut, QWidget* window)
{
    auto* button = new QPushButton(window);
    auto* key = new QShortcut(shortcut, window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, button, &QPushButton::click);
    return button;
}

} // namespace

template <typename Step> auto MarkdownWindow::asWork(const Step& step)
{
    ++m_openPrompts;
    const auto ended = qScopeGuard([this] {
        if (--m_openPrompts == 0)
            QMetaObject::invokeMethod(this, &MarkdownWindow::openWaitingOnceAnswered, Qt::QueuedConnection);
        closeWhenSettledLater();
    });
    return step();
}

template <typename Result, typename... Arguments>
void MarkdownWindow::countWhileOpen(std::function<Result(Arguments...)>& prompt)
{
    if (!prompt)
        return;
    prompt = [this, open = std::move(prompt)](
                 Arguments... arguments) -> Result { return asWork([&] { return open(arguments...); }); };
}

MarkdownWindow::MarkdownWindow(
    PreferenceStore& defaults, LinkOpener openLink, MarkdownPrompts prompts, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_defaults(defaults)
    , m_prompts(std::move(prompts))
    , m_openLink(std::move(openLink))
    , m_renderQueue(QStringLiteral("markdown-preview"))
    , m_readQueue(QStringLiteral("markdown-open"), std::numeric_limits<int>::max(), WorkQueue::defaultLinger,
          WorkQueue::AtEnd::abandon)
    , m_recentsLookout(new MarkdownRecentsLookout(this))
{
    setObjectName(QStringLiteral("markdownWindow"));
    countWhileOpen(m_prompts.chooseOpenPath);
    countWhileOpen(m_prompts.chooseSavePath);
    countWhileOpen(m_prompts.askToSave);
    countWhileOpen(m_prompts.askToSaveBeforeQuit);
    countWhileOpen(m_prompts.alert);
    countWhileOpen(m_prompts.confirm);
    resize(820, 560);
    setMinimumSize(700, 400);
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMilliseconds);
    connect(&m_debounce, &QTimer::timeout, this, &MarkdownWindow::renderPreviewNow);
    m_slowOpen.setSingleShot(true);
    m_slowOpen.setInterval(slowOpenMilliseconds);
    connect(&m_slowOpen, &QTimer::timeout, this, [this] { m_openingBar->showFor(m_openingPath); });
    m_givesWay.setSingleShot(true);
    m_givesWay.setInterval(givesWayMilliseconds);
    connect(&m_givesWay, &QTimer::timeout, this, &MarkdownWindow::openNextWaiting);
    connect(m_recentsLookout, &MarkdownRecentsLookout::changed, this, &MarkdownWindow::fillRecentsMenu);
    buildContent();
    addApplicationKeys();
    m_previewPane = new QWidget(m_splitter);
    (new QVBoxLayout(m_previewPane))->setContentsMargins(0, 0, 0, 0);
    // The page's own white until the page arrives, so the pane does not flash from grey.
    m_previewPane->setBackgroundRole(QPalette::Base);
    m_previewPane->setAutoFillBackground(true);
    m_splitter->addWidget(m_previewPane);
    // The page is drawn by a texture-backed child that the engine adds with the preview; a window
    // already on screen by then is torn down and made again (a flicker, and a new window id for
    // anyone tracking it). A texture-backed child present from the start makes the window right
    // the first time; hidden, it never draws.
    (new QOpenGLWidget(this))->hide();
    // A window never shown (or shown later) makes it on the next turn.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            preview();
    });
    setDocument(QString(), QString());
    setMode(Mode::split);
}

MarkdownWindow::~MarkdownWindow() = default;

MarkdownPreview& MarkdownWindow::preview()
{
    if (m_preview)
        return *m_preview;
    m_preview = new MarkdownPreview(m_openLink, m_previewPane);
    m_previewPane->layout()->addWidget(m_preview);
    connect(m_preview, &MarkdownPreview::pageLoaded, this, &MarkdownWindow::previewShown);
    if (m_pageForPreview) {
        m_preview->showPage(*m_pageForPreview);
        m_pageForPreview.reset();
    }
    return *m_preview;
}

void MarkdownWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only now has the layout given the splitter the window's width: balanced before, the panes
    // would share out the rest unevenly. Once, so that the user's divider stays where it was put.
    if (!std::exchange(m_splitBalanced, true))
        establishBalancedSplit(true);
}

bool MarkdownWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint)
        makePreviewAfterFirstPaint();
    return handled;
}

void MarkdownWindow::makePreviewAfterFirstPaint()
{
    if (m_preview || m_previewScheduled)
        return;
    m_previewScheduled = true;
    // After this paint has reached the screen.
    QTimer::singleShot(0, this, [this] { preview(); });
}

void MarkdownWindow::buildContent()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 12, 0, 0);
    root->setSpacing(10);
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(12, 0, 12, 0);
    toolbar->setSpacing(8);

    m_modeButtons = new QButtonGroup(this);
    auto* modeRow = new QWidget(this);
    modeRow->setStyleSheet(SegmentStyle::sheet(QStringLiteral("QToolButton")));
    auto* modes = new QHBoxLayout(modeRow);
    modes->setContentsMargins(0, 0, 0, 0);
    modes->setSpacing(0);
    const std::array<std::pair<L10nKey, Mode>, 3> modeKeys = { { { L10nKey::mdEdit, Mode::edit },
        { L10nKey::mdSplit, Mode::split }, { L10nKey::mdRead, Mode::read } } };
    for (const auto& [key, mode] : modeKeys) {
        auto* button = new QToolButton(modeRow);
        button->setText(L10n::tr(key));
        button->setCheckable(true);
        m_modeButtons->addButton(button, static_cast<int>(mode));
        modes->addWidget(button);
    }
    connect(
        m_modeButtons, &QButtonGroup::idClicked, this, [this](int id) { setMode(static_cast<Mode>(id)); });
    toolbar->addWidget(modeRow);
    toolbar->addStretch(1);

    auto* newButton = makeToolbarButton(QKeySequence::New, this);
    auto* openButton = makeToolbarButton(QKeySequence::Open, this);
    newButton->setText(L10n::tr(L10nKey::mdNew));
    openButton->setText(L10n::tr(L10nKey::mdOpen));
    connect(newButton, &QPushButton::clicked, this, &MarkdownWindow::newDocument);
    connect(openButton, &QPushButton::clicked, this, &MarkdownWindow::openDocument);
    m_recentsButton = new QToolButton(this);
    m_recentsButton->setText(L10n::tr(L10nKey::mdRecent));
    m_recentsButton->setPopupMode(QToolButton::InstantPopup);
    m_recentsButton->setMenu(new QMenu(m_recentsButton));
    auto* saveButton = makeToolbarButton(QKeySequence::Save, this);
    auto* saveAsButton = makeToolbarButton(QKeySequence(QStringLiteral("Ctrl+Shift+S")), this);
    saveButton->setText(L10n::tr(L10nKey::mdSave));
    saveAsButton->setText(L10n::tr(L10nKey::mdSaveAs));
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(saveAsButton, &QPushButton::clicked, this, [this] { saveAs(); });
    auto* exportButton = new QToolButton(this);
    exportButton->setText(L10n::tr(L10nKey::mdExport));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(exportButton);
    exportMenu->addAction(L10n::tr(L10nKey::mdExportHTML), this, &MarkdownWindow::exportHTML);
    exportMenu->addAction(L10n::tr(L10nKey::mdExportPDF), this, &MarkdownWindow::exportPDF);
    exportButton->setMenu(exportMenu);
    m_exportButton = exportButton;
    // A long document takes a while to print: the bar moves for as long as it does.
    m_pdfExportProgress = new QProgressBar(this);
    m_pdfExportProgress->setObjectName(QStringLiteral("pdfExportProgress"));
    m_pdfExportProgress->setRange(0, 0);
    m_pdfExportProgress->setTextVisible(false);
    m_pdfExportProgress->setMaximumWidth(96);
    m_pdfExportProgress->hide();
    for (QWidget* widget : std::initializer_list<QWidget*> { newButton, openButton, m_recentsButton,
             saveButton, saveAsButton, m_pdfExportProgress, exportButton })
        toolbar->addWidget(widget);
    root->addLayout(toolbar);
    m_openingBar = new MarkdownOpeningBar(this);
    connect(m_openingBar, &MarkdownOpeningBar::cancelled, this, &MarkdownWindow::stopOpening);
    root->addWidget(m_openingBar);
    m_readNote = new QLabel(this);
    m_readNote->setObjectName(QStringLiteral("markdownReadNote"));
    m_readNote->setTextFormat(Qt::PlainText);
    m_readNote->setContentsMargins(12, 0, 12, 0);
    m_readNote->hide();
    root->addWidget(m_readNote);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(true);
    m_splitter->setHandleWidth(1);
    m_editor = new QPlainTextEdit(m_splitter);
    m_editor->setObjectName(QStringLiteral("markdownEditor"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    m_editor->setFont(mono);
    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &MarkdownWindow::textEdited);
    connect(
        m_editor->document(), &QTextDocument::contentsChange, this, [this](int at, int removed, int added) {
            if (!m_settingText)
                m_changes.note(at, removed, added);
        });
    m_splitter->addWidget(m_editor);
    root->addWidget(m_splitter, 1);
    rebuildRecentsMenu();
}

void MarkdownWindow::addApplicationKeys()
{
    // The keys of Ombril's application menu, which has no menu bar to hold them, are Ombril's:
    // they are asked of it. A control of this window that takes one of these keys for its own
    // keeps it (it is asked first), and an open menu, panel or alert keeps its keys.
    const std::array<std::pair<QKeySequence, void (MarkdownWindow::*)()>, 2> keys { {
        { QKeySequence(Qt::ControlModifier | Qt::Key_Comma), &MarkdownWindow::settingsRequested },
        { QKeySequence(Qt::ControlModifier | Qt::Key_Q), &MarkdownWindow::quitRequested },
    } };
    for (const auto& [sequence, signal] : keys) {
        auto* key = new QShortcut(sequence, this);
        key->setContext(Qt::WindowShortcut);
        key->setAutoRepeat(false);
        connect(key, &QShortcut::activated, this, signal);
    }
}

QMenu& MarkdownWindow::recentsMenu() const
{
    return *m_recentsButton->menu();
}

void MarkdownWindow::present()
{
    if (!isVisible())
        WindowPlacement::centreOnWorkScreen(*this);
    WindowPlacement::showInFront(*this);
    if (m_mode != Mode::read)
        m_editor->setFocus(Qt::ActiveWindowFocusReason);
}

QString MarkdownWindow::text() const
{
    // The document's plain text makes every no-break space a space; its raw text keeps them, and
    // ends lines with paragraph separators.
    QString raw = m_editor->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

void MarkdownWindow::setDocument(const QString& markdown, const QString& filePath,
    const MarkdownFileFormat& format, const std::optional<FileVersion>& version)
{
    m_markdown = markdown;
    m_filePath = filePath;
    m_savedText = markdown;
    m_format = format;
    m_version = version;
    m_readNote->setText(L10n::tr(L10nKey::mdDamagedBytesNote));
    m_readNote->setVisible(format.isDamaged());
    m_settingText = true;
    m_editor->setPlainText(markdown);
    m_settingText = false;
    m_changes.reset(markdown.size());
    m_dirty = false;
    updateTitle();
    m_debounce.stop();
    showRendered(markdown);
}

void MarkdownWindow::load(const QString& markdown, const QString& filePath, const MarkdownFileFormat& format,
    const std::optional<FileVersion>& version)
{
    setDocument(markdown, filePath, format, version);
    if (!filePath.isEmpty()) {
        MarkdownRecents::note(filePath, m_defaults);
        m_recentsLookout->noteExists(MarkdownRecents::standardized(filePath));
        rebuildRecentsMenu();
    }
}

void MarkdownWindow::loadRespectingUnsavedChanges(const QString& markdown, const QString& filePath,
    const MarkdownFileFormat& format, const std::optional<FileVersion>& version)
{
    confirmDiscardIfNeeded(
        [this, markdown, filePath, format, version] { load(markdown, filePath, format, version); });
}

void MarkdownWindow::openFile(const QString& path)
{
    // Under a question or a panel, the document it is about stays in the window until it is
    // answered: Save writes what it asked about to the file it was asked for.
    if (m_settlingRead || m_openPrompts > 0 || m_heldRead || (isOpening() && m_givesWay.isActive())) {
        m_waitingOpens.append(path);
        return;
    }
    readInTurn(path);
}

void MarkdownWindow::openNextWaiting()
{
    if (!m_waitingOpens.isEmpty())
        readInTurn(m_waitingOpens.takeFirst());
}

void MarkdownWindow::openWaitingOnceAnswered()
{
    if (m_openPrompts > 0 || m_settlingRead)
        return;
    if (m_heldRead) {
        // Taken out first: loading it ends the read, which lets go of what it held.
        const HeldRead held = *std::exchange(m_heldRead, std::nullopt);
        settleRead(held.path, Agreed::no, held.picked, held.outcome);
    } else if (!isOpening()) {
        // A read under way takes the next file when it ends.
        openNextWaiting();
    }
}

void MarkdownWindow::readInTurn(const QString& path)
{
    if (isOpening()) {
        // The read under way kept its turn too long: its file does not open, and nothing on
        // screen would say so.
        const QString givenUp = QFileInfo(m_openingPath).fileName();
        giveUpRead();
        const QPointer<MarkdownWindow> alive(this);
        const bool settling = std::exchange(m_settlingRead, true);
        alert(L10n::tr(L10nKey::mdOpenFailed), L10n::tr(L10nKey::mdOpenGaveWayFormat, givenUp));
        if (!alive)
            return;
        m_settlingRead = settling;
    }
    readThenLoad(path, Agreed::no);
}

void MarkdownWindow::readThenLoad(const QString& path, Agreed agreed, Picked picked)
{
    giveUpRead();
    const quint64 generation = m_openGeneration;
    m_openingPath = path;
    m_editedWhileOpening = false;
    m_slowOpen.start();
    m_givesWay.start();
    m_readQueue.post<MarkdownFileReader::Outcome>([read = m_readFile, path] { return read(path); }, this,
        [this, generation, path, agreed, picked](const MarkdownFileReader::Outcome& outcome) {
            if (generation != m_openGeneration)
                return;
            // Under a question or a panel, or while a save compares the file on disk, the
            // document they are about stays until they are done: loaded now, the file just read
            // is where a save would then write the document it asked about. Edits still unsaved
            // then are asked about, even where the user had agreed to let them go before.
            if (m_openPrompts > 0) {
                m_heldRead = HeldRead { path, picked, outcome };
                // Its read has ended: no file asked for later needs to take its turn.
                m_givesWay.stop();
                return;
            }
            settleRead(path, agreed, picked, outcome);
        });
}

void MarkdownWindow::settleRead(
    const QString& path, Agreed agreed, Picked picked, const MarkdownFileReader::Outcome& outcome)
{
    // The question about unsaved changes may keep this turn; a file asked for meanwhile waits for
    // it.
    const QPointer<MarkdownWindow> alive(this);
    m_settlingRead = true;
    fileRead(path, agreed, picked, outcome);
    if (!alive)
        return;
    m_settlingRead = false;
    openNextWaiting();
    closeWhenSettledLater();
}

void MarkdownWindow::fileRead(
    const QString& path, Agreed agreed, Picked picked, const MarkdownFileReader::Outcome& outcome)
{
    giveUpRead();
    if (outcome.missing && picked == Picked::recentFiles) {
        MarkdownRecents::remove(path, m_defaults);
        rebuildRecentsMenu();
        emit fileReadEnded(false);
        return;
    }
    if (!outcome.text) {
        alert(L10n::tr(L10nKey::mdOpenFailed), outcome.error);
        emit fileReadEnded(false);
        return;
    }
    // Text typed while the file was read was never part of the answer.
    const QString standardized = MarkdownRecents::standardized(path);
    if (agreed == Agreed::yes && !m_editedWhileOpening)
        load(*outcome.text, standardized, outcome.format, outcome.version);
    else
        loadRespectingUnsavedChanges(*outcome.text, standardized, outcome.format, outcome.version);
    emit fileReadEnded(true);
}

void MarkdownWindow::stopOpening()
{
    m_waitingOpens.clear();
    giveUpRead();
    closeWhenSettledLater();
}

void MarkdownWindow::giveUpRead()
{
    // A read given up still ends on its own; what it brings is then for no one.
    ++m_openGeneration;
    m_heldRead.reset();
    m_openingPath.clear();
    m_slowOpen.stop();
    m_givesWay.stop();
    m_openingBar->hide();
}

void MarkdownWindow::textEdited()
{
    if (m_settingText)
        return;
    m_editedWhileOpening = true;
    if (!m_dirty) {
        m_dirty = true;
        updateTitle();
    }
    // A burst of typing renders once, a quarter second after its last keystroke.
    m_debounce.start();
}

void MarkdownWindow::renderPreviewNow()
{
    m_debounce.stop();
    m_markdown = text();
    showRendered(m_markdown);
}

void MarkdownWindow::showRendered(const QString& markdown)
{
    const quint64 generation = ++m_renderGeneration;
    m_renderQueue.post<MarkdownRenderer::DocumentParts>(
        [markdown] { return MarkdownPage::renderParts(markdown); }, this,
        [this, generation](MarkdownRenderer::DocumentParts page) {
            if (generation != m_renderGeneration)
                return;
            if (m_preview)
                m_preview->showPage(page);
            else
                m_pageForPreview = std::move(page);
        });
}

void MarkdownWindow::updateTitle()
{
    const QString name = m_filePath.isEmpty() ? untitled : QFileInfo(m_filePath).fileName();
    setWindowTitle(m_dirty ? name + editedSuffix : name);
}

void MarkdownWindow::rebuildRecentsMenu()
{
    fillRecentsMenu();
    m_recentsLookout->lookFor(MarkdownRecents::stored(m_defaults));
}

void MarkdownWindow::fillRecentsMenu()
{
    QMenu& menu = recentsMenu();
    menu.clear();
    const QStringList recents = MarkdownRecents::existing(
        m_defaults, [this](const QString& path) { return m_recentsLookout->isKnownToExist(path); });
    if (recents.isEmpty()) {
        menu.addAction(L10n::tr(L10nKey::mdRecentEmpty))->setEnabled(false);
        return;
    }
    for (const QString& path : recents) {
        QAction* item = menu.addAction(
            MarkdownRecents::menuTitle(path, recents), this, [this, path] { openRecent(path); });
        item->setToolTip(path);
        item->setData(path);
    }
    menu.addSeparator();
    menu.addAction(L10n::tr(L10nKey::mdRecentClear), this, &MarkdownWindow::clearRecents);
}

void MarkdownWindow::confirmDiscardIfNeeded(const std::function<void()>& continuation)
{
    if (!m_dirty) {
        continuation();
        return;
    }
    switch (m_prompts.askToSave(
        this, L10n::tr(L10nKey::mdSaveChangesFirstTitle), L10n::tr(L10nKey::mdUnsavedChangesBody))) {
    case MarkdownPrompts::Decision::save:
        // An untitled document only gets its Save As; what was asked for is not carried out.
        if (!m_filePath.isEmpty() && writeTo(m_filePath))
            continuation();
        else if (m_filePath.isEmpty())
            saveAs();
        return;
    case MarkdownPrompts::Decision::discard:
        continuation();
        return;
    case MarkdownPrompts::Decision::cancel:
        return;
    }
}

void MarkdownWindow::answerQuit()
{
    m_pendingClose = PendingClose::afterAsking;
    closeWhenSettled();
}

void MarkdownWindow::closeOnceIdle()
{
    if (m_pendingClose == PendingClose::none)
        m_pendingClose = PendingClose::whenClean;
    closeWhenSettled();
}

void MarkdownWindow::closeWhenSettledLater()
{
    // After the step that ended the work has finished, such as writing the file a panel chose.
    if (m_pendingClose != PendingClose::none)
        QMetaObject::invokeMethod(this, &MarkdownWindow::closeWhenSettled, Qt::QueuedConnection);
}

void MarkdownWindow::closeWhenSettled()
{
    // A question asked over an open panel would hide it: the panel is answered first. A file
    // being read is read first too: its outcome, an alert among them, needs the window, which a
    // close would have deleted under it.
    if (m_pendingClose == PendingClose::none || m_openPrompts > 0 || isOpening())
        return;
    if (m_pendingClose == PendingClose::afterAsking) {
        askUntilEditsSettled();
        m_pendingClose = PendingClose::whenClean;
    }
    if (m_pdfExport)
        return;
    m_pendingClose = PendingClose::none;
    // Edits made after the answer, or never asked about, stay for the user to close.
    if (!m_dirty)
        close();
}

void MarkdownWindow::askUntilEditsSettled()
{
    if (m_dirty)
        present();
    while (m_dirty) {
        const MarkdownPrompts::Decision decision = m_prompts.askToSaveBeforeQuit(
            this, L10n::tr(L10nKey::mdSaveBeforeCloseTitle), L10n::tr(L10nKey::mdUnsavedChangesBody));
        if (decision == MarkdownPrompts::Decision::discard)
            discardToSavedState();
        else if (decision == MarkdownPrompts::Decision::save)
            save();
    }
}

void MarkdownWindow::discardToSavedState()
{
    setDocument(m_filePath.isEmpty() ? QString() : m_savedText, m_filePath, m_format, m_version);
}

void MarkdownWindow::newDocument()
{
    confirmDiscardIfNeeded([this] { setDocument(QString(), QString()); });
}

void MarkdownWindow::openDocument()
{
    confirmDiscardIfNeeded([this] {
        const QString path = m_prompts.chooseOpenPath(this, L10n::tr(L10nKey::mdOpenPanelTitle));
        if (!path.isEmpty())
            readThenLoad(path, Agreed::yes);
    });
}

void MarkdownWindow::openRecent(const QString& path)
{
    readThenLoad(path, Agreed::no, Picked::recentFiles);
}

void MarkdownWindow::clearRecents()
{
    MarkdownRecents::clear(m_defaults);
    rebuildRecentsMenu();
}

bool MarkdownWindow::save()
{
    if (m_filePath.isEmpty())
        return saveAs();
    return writeTo(m_filePath);
}

bool MarkdownWindow::saveAs()
{
    const QString suggested
        = m_filePath.isEmpty() ? QStringLiteral("Untitled.md") : QFileInfo(m_filePath).fileName();
    const QString path = m_prompts.chooseSavePath(this, suggested);
    if (path.isEmpty() || !writeTo(path))
        return false;
    m_filePath = MarkdownRecents::standardized(path);
    updateTitle();
    MarkdownRecents::note(m_filePath, m_defaults);
    m_recentsLookout->noteExists(m_filePath);
    rebuildRecentsMenu();
    return true;
}

bool MarkdownWindow::writeTo(const QString& chosenPath)
{
    // What is written, and where, is what the save was asked for: its questions and its wait run
    // the window's events, and the path may be the document's own.
    const QString path = chosenPath;
    const QString written = text();
    MarkdownFileFormat format = m_format;
    const QList<MarkdownTextChanges::Kept> kept = m_changes.kept();
    // Another file chosen with Save As was confirmed in its panel.
    const std::optional<FileVersion> version
        = MarkdownRecents::standardized(path) == m_filePath ? m_version : std::nullopt;
    const std::optional<QByteArray> bytes = bytesToWrite(written, kept, format);
    // Looked at last, right before writing: another program may change the file while the
    // questions about the bytes are open.
    if (!bytes || !mayOverwrite(path, version))
        return false;
    const AtomicFile::Outcome outcome = MarkdownFileWriter::write(path, *bytes);
    if (!outcome.ok) {
        alert(couldNotSave, outcome.error);
        return false;
    }
    m_markdown = written;
    m_savedText = written;
    m_changes.reset(written.size());
    m_format = format;
    m_version = FileVersion::of(FileStamp::of(path), *bytes);
    m_readNote->setVisible(format.isDamaged());
    m_dirty = false;
    updateTitle();
    return true;
}

bool MarkdownWindow::mayOverwrite(const QString& path, const std::optional<FileVersion>& version)
{
    if (!version)
        return true;
    const std::optional<FileStamp> now = FileStamp::of(path);
    if (!now || *now == version->stamp)
        return true;
    const std::optional<FileVersion::OnDisk> found = comparedWithDisk(path, *version);
    if (!found)
        return false;
    if (*found == FileVersion::OnDisk::same || *found == FileVersion::OnDisk::gone)
        return true;
    return confirm(L10n::tr(L10nKey::mdChangedOnDiskTitleFormat, QFileInfo(path).fileName()),
        L10n::tr(L10nKey::mdChangedOnDiskBody), L10n::tr(L10nKey::mdOverwrite));
}

std::optional<FileVersion::OnDisk> MarkdownWindow::comparedWithDisk(
    const QString& path, const FileVersion& version)
{
    // Up to 16 MB read and digested: on a thread that reads files. Meanwhile the window paints
    // but takes no input, which waits for the answer as it would behind a question.
    std::optional<FileVersion::OnDisk> found;
    QEventLoop waiting;
    m_readQueue.post<FileVersion::OnDisk>(
        [version, path] { return version.comparedWithDisk(path, MarkdownFileReader::maximumBytes).state; },
        &waiting,
        [&](FileVersion::OnDisk state) {
            found = state;
            waiting.quit();
        });
    // The end of the process leaves every loop: the wait then ends with no answer, and nothing is
    // written.
    asWork([&] { return waiting.exec(QEventLoop::ExcludeUserInputEvents); });
    return found;
}

std::optional<QByteArray> MarkdownWindow::bytesToWrite(
    const QString& text, const QList<MarkdownTextChanges::Kept>& kept, MarkdownFileFormat& format)
{
    MarkdownFileEncoder::Encoded encoded = MarkdownFileEncoder::encode(text, format, kept);
    switch (encoded.refusal) {
    case MarkdownFileEncoder::Refusal::none:
        break;
    case MarkdownFileEncoder::Refusal::damagedBytesEdited:
        if (!confirm(L10n::tr(L10nKey::mdDamagedBytesEditedTitle),
                L10n::tr(L10nKey::mdDamagedBytesEditedBody), L10n::tr(L10nKey::mdReplaceDamagedBytes)))
            return std::nullopt;
        encoded = MarkdownFileEncoder::encode(
            text, format, kept, MarkdownFileEncoder::ReplacementCharacters::written);
        break;
    case MarkdownFileEncoder::Refusal::outsideEncoding:
        if (!confirm(L10n::tr(L10nKey::mdOutsideEncodingTitle),
                L10n::tr(L10nKey::mdOutsideEncodingBodyFormat, QString::fromLatin1(format.encoding)),
                L10n::tr(L10nKey::mdSaveAsUtf8)))
            return std::nullopt;
        // UTF-8 holds any text; nothing of the file is kept.
        encoded = MarkdownFileEncoder::encode(text, MarkdownFileFormat { .lineEnding = format.lineEnding });
        break;
    }
    format = std::move(encoded.format);
    return std::move(encoded.bytes);
}

bool MarkdownWindow::confirm(const QString& title, const QString& body, const QString& action)
{
    return m_prompts.confirm && m_prompts.confirm(this, title, body, action);
}

QString MarkdownWindow::documentStem() const
{
    return m_filePath.isEmpty() ? QStringLiteral("Document") : QFileInfo(m_filePath).completeBaseName();
}

void MarkdownWindow::exportHTML()
{
    const QString path = m_prompts.chooseSavePath(this, documentStem() + QStringLiteral(".html"));
    if (path.isEmpty())
        return;
    m_markdown = text();
    const AtomicFile::Outcome written
        = MarkdownFileWriter::write(path, MarkdownPage::render(m_markdown).toUtf8());
    if (!written.ok)
        alert(couldNotExportHTML, written.error);
}

void MarkdownWindow::exportPDF()
{
    const QString path = m_prompts.chooseSavePath(this, documentStem() + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    m_markdown = text();
    showPdfExportRunning(true);
    // Printed on pages of its own: the preview keeps following the text meanwhile.
    auto* job = new MarkdownPdfExport(path, m_pdfExportLimits, this);
    m_pdfExport = job;
    connect(job, &MarkdownPdfExport::finished, this, [this, job](const QString& failure) {
        job->deleteLater();
        m_pdfExport = nullptr;
        showPdfExportRunning(false);
        if (!failure.isEmpty())
            alert(couldNotExportPDF, failure);
        emit pdfExportFinished(failure.isEmpty());
        closeWhenSettledLater();
    });
    job->start(m_markdown);
}

void MarkdownWindow::showPdfExportRunning(bool running)
{
    m_pdfExportProgress->setVisible(running);
    m_exportButton->setEnabled(!running);
}

void MarkdownWindow::setMode(Mode mode)
{
    m_mode = mode;
    m_modeButtons->button(static_cast<int>(mode))->setChecked(true);
    m_editor->setVisible(mode != Mode::read);
    m_previewPane->setVisible(mode != Mode::edit);
    if (mode == Mode::split)
        establishBalancedSplit(false);
}

void MarkdownWindow::establishBalancedSplit(bool force)
{
    if (m_editor->isHidden() || m_previewPane->isHidden() || m_splitter->count() != 2)
        return;
    const int width = m_splitter->width() - m_splitter->handleWidth();
    if (width <= 0)
        return;
    const QList<int> sizes = m_splitter->sizes();
    if (force || sizes.value(0) < collapsedPaneWidth || sizes.value(1) < collapsedPaneWidth)
        m_splitter->setSizes({ width / 2, width - width / 2 });
}

void MarkdownWindow::alert(const QString& message, const QString& detail)
{
    if (m_prompts.alert)
        m_prompts.alert(this, message, detail);
}

void MarkdownWindow::closeEvent(QCloseEvent* event)
{
    if (m_dirty) {
        switch (m_prompts.askToSave(
            this, L10n::tr(L10nKey::mdSaveBeforeCloseTitle), L10n::tr(L10nKey::mdUnsavedChangesBody))) {
        case MarkdownPrompts::Decision::save:
            // An untitled document stays open while it is saved under a name.
            if (m_filePath.isEmpty())
                saveAs();
            else
                writeTo(m_filePath);
            if (m_dirty || m_filePath.isEmpty()) {
                event->ignore();
                return;
            }
            break;
        case MarkdownPrompts::Decision::discard:
            // Back to the saved text before the window goes.
            discardToSavedState();
            break;
        case MarkdownPrompts::Decision::cancel:
            event->ignore();
            return;
        }
    }
    event->accept();
    if (!m_dirty)
        emit closedClean();
}

} // namespace quorvel

#pragma once

#include "app/markdown/MarkdownPdfExport.h"
#include "app/markdown/MarkdownPrompts.h"
#include "core/foundation/SerialQueue.h"
#include "core/foundation/WorkQueue.h"
#include "core/l10n/L10nKey.h"
#include "core/markdown/MarkdownFileReader.h"
#include "core/markdown/MarkdownRenderer.h"
#include "core/markdown/MarkdownTextChanges.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QToolButton;

namespace quorvel {

class MarkdownOpeningBar;
class MarkdownPreview;
class MarkdownRecentsLookout;
class PreferenceStore;

// A single-document Markdown editor: plain text beside a live preview with formulas, recent
// files, save, and HTML and PDF export. The preview follows the text a quarter second after the
// last keystroke; pages are rendered on a worker and only the newest is shown. A file is bound to
// the document only when it could be read as text, and a save writes it back as it was read (its
// encoding, its line endings, bytes that are not text); where that cannot be, or where another
// program changed the file since, the save asks first. The window never waits for a file: each is
// read, and each recent file looked for, on a thread that nothing else waits behind, so a file
// system that stops answering holds neither the window nor a later open. Its controls keep the
// language in effect when it was built; the recent menu takes the current one at each rebuild.
// Ctrl+, and Ctrl+Q, the keys of Ombril's settings and quit, are passed on to Ombril. Main
// thread.
class MarkdownWindow : public QWidget {
    Q_OBJECT

public:
    enum class Mode { edit, split, read };
    using LinkOpener = std::function<void(const QUrl&)>;
    using FileReader = std::function<MarkdownFileReader::Outcome(const QString& path)>;

    static constexpr int debounceMilliseconds = 250;
    // A read that takes longer shows in the window, with Cancel.
    static constexpr int slowOpenMilliseconds = 400;
    // A read that takes longer gives way to a file asked for after it.
    static constexpr int givesWayMilliseconds = 2000;

    MarkdownWindow(
        PreferenceStore& defaults, LinkOpener openLink, MarkdownPrompts prompts, QWidget* parent = nullptr);
    ~MarkdownWindow() override;

    // Centres the window when hidden, shows it in front and, unless reading, focuses the text.
    void present();
    // `format` and `version` say how the file was read and which one it was (see MarkdownFileReader).
    void load(const QString& markdown, const QString& filePath, const MarkdownFileFormat& format = {},
        const std::optional<FileVersion>& version = std::nullopt);
    // Asks about unsaved changes first.
    void loadRespectingUnsavedChanges(const QString& markdown, const QString& filePath,
        const MarkdownFileFormat& format = {}, const std::optional<FileVersion>& version = std::nullopt);
    // Reads a file as the document, off the window's thread, then asks about unsaved changes and
    // loads it; a file that cannot be read as text (a pipe, a device, binary bytes) is refused
    // with an alert and changes nothing. Meanwhile the window goes on as it was; a read that
    // takes more than a moment shows with Cancel. Files asked for meanwhile are read and loaded
    // each in its turn, the last one staying. A file asked for while a question or a panel is
    // open is read once it is answered, and one whose read ends then, or while a save compares
    // the file on disk, is loaded once the save is done; a read that keeps its turn for more than
    // two seconds (a file system that stopped answering) gives it up to the next, and an alert
    // names the file that did not open.
    void openFile(const QString& path);
    // Gives up the read of a file being opened, and the files waiting for their turn after it:
    // the document stays as it is.
    void stopOpening();
    bool isOpening() const { return !m_openingPath.isEmpty(); }
    // How files are read (tests give one that waits).
    void setFileReader(FileReader reader) { m_readFile = std::move(reader); }

    void newDocument();
    void openDocument();
    // Opens it as openFile does; a file that is gone leaves the recent files without a word.
    void openRecent(const QString& path);
    void clearRecents();
    bool save();
    bool saveAs();
    void exportHTML();
    void exportPDF();
    // What the quarter second after the last keystroke does, now: the text as it stands to the
    // preview.
    void renderPreviewNow();
    void setMode(Mode mode);
    // The size and time limits of the next PDF exports (tests lower them).
    void setPdfExportLimits(MarkdownPdfExport::Limits limits) { m_pdfExportLimits = limits; }
    // Ombril is quitting: once no panel or alert is open and no file is being read, asks about
    // unsaved edits with "Save changes before closing?", Save and Discard. Save writes the file,
    // through Save As for an untitled document, and a Save As cancelled or a write that failed
    // asks again; Discard goes back to the saved text (see discardToSavedState). Closes then
    // (without asking when nothing is unsaved), once a PDF export in progress has ended.
    void answerQuit();
    // Ombril has gone without asking: closes once no export runs, no file is being read and no
    // panel or alert is open, unless the text then holds unsaved edits, which stay until the user
    // closes the window.
    void closeOnceIdle();
    // A PDF export runs, a file is being opened, a panel or alert is open, or a save is comparing
    // the file on disk: closing now would drop what it is doing.
    bool holdsWork() const { return m_pdfExport || isOpening() || m_openPrompts > 0; }

    QPlainTextEdit& editor() const { return *m_editor; }
    // The editor's text as it is written: what the user sees, every character kept.
    QString text() const;
    // Made now when the window has not made it yet.
    MarkdownPreview& preview();
    QSplitter& splitter() const { return *m_splitter; }
    QMenu& recentsMenu() const;
    const QString& filePath() const { return m_filePath; }
    bool isDirty() const { return m_dirty; }
    Mode mode() const { return m_mode; }

signals:
    // The window closed without unsaved changes.
    void closedClean();
    // A newly rendered page finished loading in the preview.
    void previewShown(bool ok);
    // A PDF export ended; ok is false when it failed (the alert has been shown).
    void pdfExportFinished(bool ok);
    // The read of a file being opened ended, and was not given up: readable is false when the
    // file was refused (the alert has been shown, or a recent file found gone was dropped), else
    // its text went on to be loaded.
    void fileReadEnded(bool readable);
    // The user typed Ctrl+, or Ctrl+Q here: Ombril's settings, Ombril's quit.
    void settingsRequested();
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // What the window does once it holds no work (see holdsWork).
    enum class PendingClose { none, whenClean, afterAsking };

    // Whether the user has already agreed to let the current text go for the file being read.
    enum class Agreed { no, yes };
    // Where the file being read was picked.
    enum class Picked { elsewhere, recentFiles };

    void buildContent();
    void addApplicationKeys();
    void readThenLoad(const QString& path, Agreed agreed, Picked picked = Picked::elsewhere);
    // Loads a file read (or refuses it), then lets the next file waiting take its turn.
    void settleRead(
        const QString& path, Agreed agreed, Picked picked, const MarkdownFileReader::Outcome& outcome);
    void openNextWaiting();
    // The file read under a question, else the next file waiting, once no question or panel is
    // open and no read is under way.
    void openWaitingOnceAnswered();
    // Reads a file asked for from outside the window, in the place of a read under way.
    void readInTurn(const QString& path);
    void giveUpRead();
    void fileRead(
        const QString& path, Agreed agreed, Picked picked, const MarkdownFileReader::Outcome& outcome);
    // Each prompt counts as work while it is open; its end may let a pending close go ahead.
    template <typename Result, typename... Arguments>
    void countWhileOpen(std::function<Result(Arguments...)>& prompt);
    template <typename Step> auto asWork(const Step& step);
    void closeWhenSettled();
    void closeWhenSettledLater();
    void askUntilEditsSettled();
    // Back to the text the file held when it was last read or written, kept for this: the file is
    // not asked again, as a file system that stopped answering would hold the window.
    void discardToSavedState();
    // The browser engine starts with the first preview, a third of a second on the main thread:
    // a window being shown makes it once it has painted, so the user sees the window first.
    void makePreviewAfterFirstPaint();
    void textEdited();
    void showRendered(const QString& markdown);
    void setDocument(const QString& markdown, const QString& filePath, const MarkdownFileFormat& format = {},
        const std::optional<FileVersion>& version = std::nullopt);
    void updateTitle();
    // Lists the recent files known to exist, then asks about them all again.
    void rebuildRecentsMenu();
    void fillRecentsMenu();
    void confirmDiscardIfNeeded(const std::function<void()>& continuation);
    // Writes the text as it stands now to the file at `chosenPath`, asking first where the save
    // needs the user's word.
    bool writeTo(const QString& chosenPath);
    // Whether the file at `path` may be replaced: it is another file than the document's
    // (`version` is none), or it still holds `version`, the document's file as last read or
    // written, or it is gone, or the user agreed to overwrite another program's change.
    bool mayOverwrite(const QString& path, const std::optional<FileVersion>& version);
    // The file at `path` compared with `version`, off the window's thread; nothing when the
    // process ends meanwhile.
    std::optional<FileVersion::OnDisk> comparedWithDisk(const QString& path, const FileVersion& version);
    // The bytes to write, in the file's format where it holds the text (`kept` says which parts of
    // it are still the file's) and the user's choice where not (which then becomes the format);
    // nothing when the user cancelled.
    std::optional<QByteArray> bytesToWrite(
        const QString& text, const QList<MarkdownTextChanges::Kept>& kept, MarkdownFileFormat& format);
    bool confirm(const QString& title, const QString& body, const QString& action);
    void showPdfExportRunning(bool running);
    void establishBalancedSplit(bool force);
    QString documentStem() const;
    void alert(const QString& message, const QString& detail);

    PreferenceStore& m_defaults;
    MarkdownPrompts m_prompts;
    QButtonGroup* m_modeButtons = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    LinkOpener m_openLink;
    MarkdownPreview* m_preview = nullptr;
    // Holds the preview once made; shown and hidden in its place.
    QWidget* m_previewPane = nullptr;
    // The page rendered before the preview was made.
    std::optional<MarkdownRenderer::DocumentParts> m_pageForPreview;
    bool m_previewScheduled = false;
    QSplitter* m_splitter = nullptr;
    QToolButton* m_recentsButton = nullptr;
    QToolButton* m_exportButton = nullptr;
    QProgressBar* m_pdfExportProgress = nullptr;
    MarkdownOpeningBar* m_openingBar = nullptr;
    // One line on how the file was read, when the user should know (bytes that are not text).
    QLabel* m_readNote = nullptr;
    MarkdownPdfExport::Limits m_pdfExportLimits;
    QString m_markdown;
    QString m_filePath;
    // What the file held when it was last read or written, how it was written, and which file.
    QString m_savedText;
    MarkdownFileFormat m_format;
    // Which parts of the text are still the saved text, for a save to write their bytes again.
    MarkdownTextChanges m_changes;
    std::optional<FileVersion> m_version;
    bool m_dirty = false;
    bool m_settingText = false;
    // Prompts open, and saves comparing the file on disk.
    int m_openPrompts = 0;
    QPointer<MarkdownPdfExport> m_pdfExport;
    PendingClose m_pendingClose = PendingClose::none;
    Mode m_mode = Mode::split;
    bool m_splitBalanced = false;
    QTimer m_debounce;
    SerialQueue m_renderQueue;
    quint64 m_renderGeneration = 0;
    FileReader m_readFile = &MarkdownFileReader::read;
    // A read that never returns (a file system that does not answer) is left to itself, however
    // many there are: the next one runs beside them on a thread of its own, and the end of the
    // window and of the process does not wait for them.
    WorkQueue m_readQueue;
    MarkdownRecentsLookout* m_recentsLookout = nullptr;
    quint64 m_openGeneration = 0;
    QString m_openingPath;
    bool m_editedWhileOpening = false;
    QTimer m_slowOpen;
    // Files asked for while another was read or loaded, in the order asked.
    QStringList m_waitingOpens;
    // A file read is being loaded (and may be asking about unsaved changes).
    bool m_settlingRead = false;
    // A read that ended while a question was open or a save compared the file on disk; its file
    // is still being opened (see isOpening).
    struct HeldRead {
        QString path;
        Picked picked;
        MarkdownFileReader::Outcome outcome;
    };
    std::optional<HeldRead> m_heldRead;
    QTimer m_givesWay;
};

} // namespace quorvel

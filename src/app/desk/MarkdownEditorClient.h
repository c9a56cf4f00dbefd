#pragma once

#include "core/l10n/L10nKey.h"
#include "core/windows/FocusReturnTarget.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMessageBox;

namespace quorvel {

class DesktopPlatform;
class AppServices;
class MarkdownEditorLink;
struct MarkdownEditorMessage;

// Ombril's side of the Markdown editor, which runs in its own process: the editor's key toggles
// its window and hands the focus back where it came from, files open in it, it follows the
// language, its recent files are kept in Ombril's preferences and its links open as every link
// does. An editor that stops unexpectedly is said so once, and the next request starts a new one;
// one installed after Ombril started that speaks another version of the messages is said once to
// need Ombril restarted, and no editor starts until then. Main thread.
class MarkdownEditorClient : public QObject {
    Q_OBJECT

public:
    MarkdownEditorClient(AppServices& services, DesktopPlatform& desktopPlatform);
    ~MarkdownEditorClient() override;

    // The editor's key: shows the window, or hides it when it is in front.
    void toggle(const std::optional<FocusReturnTarget>& focusReturnTarget);
    // Each file asks about unsaved changes first; one that cannot be read as text is refused
    // with an alert.
    void openFiles(const QStringList& files);
    // Tells the editor that Ombril quits: it answers at once and asks about each edited document
    // in its own window, which outlives Ombril until the user answers. `answer` at once while no
    // editor runs, and after two seconds when the editor does not answer (stopped, hung), which
    // then keeps its windows and outlives Ombril too.
    void askBeforeQuit(std::function<void(bool approved)> answer);

    // Nothing until the editor was first asked for.
    MarkdownEditorLink* link() const { return m_link.get(); }

signals:
    // The editor's window came forward (`window` is its id) or hid at a request.
    void windowShown(quint32 window);
    void windowHidden();
    // The user typed the key of Ombril's settings, or of its quit, in the editor's window.
    void settingsRequested();
    void quitRequested();

private:
    MarkdownEditorLink& ensureLink();
    void send(const MarkdownEditorMessage& message);
    void received(const MarkdownEditorMessage& message);
    void stopped();
    void stoppedUnexpectedly();
    void showAlert(QPointer<QMessageBox>& alert, L10nKey key);
    void answerQuit(bool approved);
    void quitAnswerLate();

    AppServices& m_services;
    DesktopPlatform& m_desktopPlatform;
    std::unique_ptr<MarkdownEditorLink> m_link;
    // The target of the latest toggle, kept once its window came forward; given the focus back
    // when the window hides again.
    std::optional<FocusReturnTarget> m_requestedFocusReturn;
    std::optional<FocusReturnTarget> m_focusReturn;
    std::vector<std::function<void(bool)>> m_quitAnswers;
    QTimer m_quitAnswerDeadline;
    QPointer<QMessageBox> m_stoppedAlert;
    QPointer<QMessageBox> m_incompatibleAlert;
};

} // namespace quorvel

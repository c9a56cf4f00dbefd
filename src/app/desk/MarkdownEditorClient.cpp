/*
 * Relays messages between the application's services and the link to the editor process. Requests
 * go out through send(), which creates the link on first use; reports come back through
 * received(), which turns them into focus changes, stored recents, opened links or signals. Two
 * pieces of state span several messages: the focus target of a toggle, held until the editor
 * reports its window shown, and the quit callbacks, held until an answer, the deadline or the end
 * of the editor settles them together.
 */
#include "app/desk/MarkdownEditorClient.h"

#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/DesktopPlatform.h"
#include "app/environment/MarkdownEditorLink.h"
#include "core/execution/URLOpening.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/markdown/MarkdownRecents.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"

#include <QDir>
#include <QMessageBox>

namespace quorvel {

using Kind = MarkdownEditorMessage::Kind;

namespace {

constexpr const char* logPrefix = "Quorvel Markdown editor: ";

} // namespace

MarkdownEditorClient::MarkdownEditorClient(AppServices& services, DesktopPlatform& desktopPlatform)
    : m_services(services)
    , m_desktopPlatform(desktopPlatform)
{
    m_quitAnswerDeadline.setSingleShot(true);
    connect(&m_quitAnswerDeadline, &QTimer::timeout, this, &MarkdownEditorClient::quitAnswerLate);
    // Passed on only to a running editor, so a language change never creates the link; an editor
    // set up later gets the language in its setup message.
    connect(&services, &AppServices::languageChanged, this, [this] {
        if (m_link && m_link->isRunning())
            send(MarkdownEditorMessage { Kind::language, {}, storedName(L10n::current()) });
    });
}

// Defined here, where MarkdownEditorLink is a complete type, as destroying the unique_ptr
// requires.
MarkdownEditorClient::~MarkdownEditorClient() = default;

// The link is made once and kept even after its editor stops, so its signals are connected a
// single time.
MarkdownEditorLink& MarkdownEditorClient::ensureLink()
{
    if (m_link)
        return *m_link;
    const QProcessEnvironment& environment = m_services.environment();
    m_link = std::make_unique<MarkdownEditorLink>(MarkdownEditorLink::program(environment),
        MarkdownEditorLink::socketPathFor(DataFolder::path(environment)), [this] {
            // Read when the link asks for the setup message, not when the link is made, so recents
            // and language are those of that moment.
            const QStringList stored = m_services.settings()
                                           .preferenceStore()
                                           .stringListValue(MarkdownRecents::defaultsKey())
                                           .value_or(QStringList());
            QStringList recents;
            // A relative path would depend on the editor's working folder: of "/home/a/x.md" and
            // "notes.md" only the first is sent. The stored list is not changed.
            std::copy_if(stored.begin(), stored.end(), std::back_inserter(recents),
                [](const QString& path) { return QDir::isAbsolutePath(path); });
            return MarkdownEditorMessage { Kind::setup, recents, storedName(L10n::current()) };
        });
    connect(m_link.get(), &MarkdownEditorLink::received, this, &MarkdownEditorClient::received);
    connect(m_link.get(), &MarkdownEditorLink::stoppedUnexpectedly, this,
        &MarkdownEditorClient::stoppedUnexpectedly);
    connect(m_link.get(), &MarkdownEditorLink::incompatible, this, [this] {
        stopped();
        showAlert(m_incompatibleAlert, L10nKey::mdEditorNeedsRestart);
    });
    return *m_link;
}

void MarkdownEditorClient::send(const MarkdownEditorMessage& message)
{
    ensureLink().send(message);
}

void MarkdownEditorClient::toggle(const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    // Only a request so far; it counts once the editor reports its window shown. A toggle without
    // a target clears an earlier request.
    m_requestedFocusReturn = focusReturnTarget;
    MarkdownEditorMessage toggle { Kind::toggle };
    // The editor's own window, when the key came while it was in front.
    if (focusReturnTarget)
        toggle.window = focusReturnTarget->window;
    send(toggle);
}

void MarkdownEditorClient::openFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // A target left by an earlier toggle must not be taken for the origin of this showing. One
    // already in m_focusReturn stays.
    m_requestedFocusReturn.reset();
    send(MarkdownEditorMessage { Kind::open, files });
}

void MarkdownEditorClient::askBeforeQuit(std::function<void(bool approved)> answer)
{
    if (!m_link || !m_link->isRunning()) {
        answer(true);
        return;
    }
    m_quitAnswers.push_back(std::move(answer));
    // Callers that come while a question is open share it: the first sends the message and starts
    // the deadline, later ones only join the list.
    if (m_quitAnswers.size() > 1)
        return;
    send(MarkdownEditorMessage { Kind::askBeforeQuit });
    // The editor answers at once (its own window keeps asking the user); only a stopped or hung
    // one takes longer.
    m_quitAnswerDeadline.start(MarkdownEditorMessage::answerMilliseconds);
}

void MarkdownEditorClient::quitAnswerLate()
{
    // A stopped or hung editor holds no question Ombril could wait for: it keeps its windows and
    // their text, and outlives Ombril as one holding unsaved text does.
    SystemLog::write(logPrefix, QStringLiteral("no answer to the quit; the editor is left running"));
    answerQuit(true);
}

void MarkdownEditorClient::received(const MarkdownEditorMessage& message)
{
    switch (message.kind) {
    // With the editor as window 42, a toggle from window 7 stores 7; a later showing whose target
    // is 42 leaves that 7 in place, so hiding still returns there.
    case Kind::shown:
        // A target of our own editor window is no application to go back to.
        if (m_requestedFocusReturn && m_requestedFocusReturn->window != message.window)
            m_focusReturn = m_requestedFocusReturn;
        m_requestedFocusReturn.reset();
        m_services.focusReturner().bringForward(message.window);
        emit windowShown(message.window);
        return;
    case Kind::hidden:
        // Taken out as it is used, so a second hidden message passes no target instead of an old
        // one.
        m_services.router().restoreFocus(std::exchange(m_focusReturn, std::nullopt));
        emit windowHidden();
        return;
    case Kind::quitAnswer:
        answerQuit(message.approved);
        return;
    case Kind::recents: {
        // An editor left running beside a newer one reports its own changes: the newer one's
        // stay.
        PreferenceStore& preferences = m_services.settings().preferenceStore();
        const QStringList recents
            = MarkdownRecents::merged(message.previous, message.files, MarkdownRecents::stored(preferences));
        // An empty result removes the key; ensureLink() reads a missing key as an empty list.
        if (recents.isEmpty())
            preferences.removeValue(MarkdownRecents::defaultsKey());
        else
            preferences.setStringList(MarkdownRecents::defaultsKey(), recents);
        return;
    }
    case Kind::openLink:
        m_desktopPlatform.urlOpener()->open(message.url);
        return;
    case Kind::showSettings:
        emit settingsRequested();
        return;
    case Kind::quit:
        emit quitRequested();
        return;
    default:
        return;
    }
}

// The timer is stopped and the list emptied before any callback runs, so a callback that calls
// askBeforeQuit() again opens a new question with its own deadline. An answer arriving after the
// deadline finds no callbacks and changes nothing.
void MarkdownEditorClient::answerQuit(bool approved)
{
    m_quitAnswerDeadline.stop();
    for (const std::function<void(bool)>& answer : std::exchange(m_quitAnswers, {}))
        answer(approved);
}

void MarkdownEditorClient::stopped()
{
    m_requestedFocusReturn.reset();
    m_focusReturn.reset();
    // Nothing is left to ask about.
    answerQuit(true);
}

void MarkdownEditorClient::stoppedUnexpectedly()
{
    stopped();
    showAlert(m_stoppedAlert, L10nKey::mdEditorStoppedUnexpectedly);
}

// While a box is open, further calls with its pointer do nothing. Closing deletes the box, which
// turns the QPointer null, so a later failure can be shown again. show() does not block the signal
// handler that led here.
void MarkdownEditorClient::showAlert(QPointer<QMessageBox>& alert, L10nKey key)
{
    if (alert)
        return;
    const QString text = L10n::tr(key);
    alert = new QMessageBox(QMessageBox::Warning, text, text, QMessageBox::Ok);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->show();
}

} // namespace quorvel

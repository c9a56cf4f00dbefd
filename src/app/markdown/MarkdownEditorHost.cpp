#include "app/markdown/MarkdownEditorHost.h"

#include "app/channel/MarkdownEditorMessage.h"
#include "app/markdown/MarkdownWindow.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/markdown/MarkdownRecents.h"

#include <QJsonArray>

namespace quorvel {

using Kind = MarkdownEditorMessage::Kind;

namespace {

constexpr const char* logPrefix = "Quorvel Markdown editor: ";

} // namespace

MarkdownEditorHost::MarkdownEditorHost(int descriptor, MarkdownPrompts prompts, QObject* parent)
    : QObject(parent)
    , m_channel(descriptor, MarkdownEditorMessage::maximumEncodedSize)
    , m_prompts(std::move(prompts))
    , m_preferences([this](const QJsonObject& preferences) { relayRecents(preferences); })
{
    connect(&m_channel, &LineChannel::lineReceived, this,
        static_cast<void (MarkdownEditorHost::*)(const QByteArray&)>(&MarkdownEditorHost::handle));
    // Ombril quit or crashed: nobody will ask again. A window with nothing unsaved goes with
    // Ombril, once an export it runs or a panel it shows is done; one still holding edits stays
    // until the user closes it, and the editor with it.
    connect(&m_channel, &LineChannel::closed, this, [this] {
        if (m_mismatched)
            return;
        m_mayEnd = true;
        if (!m_window)
            emit finished(0);
        else
            m_window->closeOnceIdle();
    });
}

MarkdownEditorHost::~MarkdownEditorHost()
{
    if (!m_window)
        return;
    m_window->disconnect(this);
    delete m_window.data();
}

MarkdownWindow* MarkdownEditorHost::window() const
{
    return m_window.data();
}

void MarkdownEditorHost::handle(const QByteArray& line)
{
    const MarkdownEditorMessage::Decoded decoded = MarkdownEditorMessage::decode(line);
    if (!decoded.message) {
        SystemLog::write(logPrefix, QStringLiteral("refused a message: ") + decoded.refusal);
        return;
    }
    ++m_handled;
    handle(*decoded.message);
}

void MarkdownEditorHost::handle(const MarkdownEditorMessage& message)
{
    // An Ombril that speaks another version of the messages is told so, and nothing else happens.
    if (m_mismatched)
        return;
    // Ombril handed a request this editor was too late for (it was stopped, or hung) to another
    // editor, which shows it: carried out here too, it would open the file twice.
    if (message.answersAwaited() > 0 && message.sent > 0
        && MarkdownEditorMessage::now() - message.sent >= MarkdownEditorMessage::stillAnswerMilliseconds) {
        SystemLog::write(logPrefix, QStringLiteral("a request came too late; another editor took it"));
        return;
    }
    switch (message.kind) {
    case Kind::setup:
        if (message.version != MarkdownEditorMessage::protocolVersion) {
            refuseVersion(message.version);
            return;
        }
        changeLanguage(message.language);
        m_relayedRecents = message.files;
        m_preferences.setStringList(MarkdownRecents::defaultsKey(), message.files);
        return;
    case Kind::present:
        present();
        return;
    case Kind::toggle:
        toggle(message.window);
        return;
    case Kind::open:
        openFiles(message.files);
        return;
    case Kind::language:
        changeLanguage(message.language);
        return;
    case Kind::askBeforeQuit:
        answerQuit();
        return;
    case Kind::end:
        m_mayEnd = true;
        if (!m_window)
            emit finished(0);
        return;
    case Kind::shown:
    case Kind::hidden:
    case Kind::idle:
    case Kind::quitAnswer:
    case Kind::recents:
    case Kind::openLink:
    case Kind::showSettings:
    case Kind::quit:
    case Kind::mismatch:
        return;
    }
}

void MarkdownEditorHost::refuseVersion(int version)
{
    SystemLog::write(logPrefix,
        QStringLiteral("Ombril speaks version %1 of the messages, this editor %2: ending")
            .arg(version)
            .arg(MarkdownEditorMessage::protocolVersion));
    m_mismatched = true;
    MarkdownEditorMessage mismatch;
    mismatch.kind = Kind::mismatch;
    mismatch.version = MarkdownEditorMessage::protocolVersion;
    reply(mismatch);
    emit finished(MarkdownEditorMessage::mismatchExitCode);
}

MarkdownWindow& MarkdownEditorHost::ensureWindow()
{
    if (m_window)
        return *m_window;
    auto* window = new MarkdownWindow(
        m_preferences,
        [this](const QUrl& url) {
            MarkdownEditorMessage link;
            link.kind = Kind::openLink;
            link.url = url;
            reply(link);
        },
        m_prompts);
    connect(window, &MarkdownWindow::settingsRequested, this,
        [this] { reply(MarkdownEditorMessage { Kind::showSettings }); });
    connect(window, &MarkdownWindow::quitRequested, this,
        [this] { reply(MarkdownEditorMessage { Kind::quit }); });
    // A clean close ends this window: the next request builds a fresh one.
    connect(window, &MarkdownWindow::closedClean, window, &QObject::deleteLater);
    connect(window, &QObject::destroyed, this, &MarkdownEditorHost::windowGone);
    // How long a window takes to show its first page, for the benches.
    if (m_eventLog.filePath())
        connect(
            window, &MarkdownWindow::previewShown, this,
            [this] { m_eventLog.record(EventLog::Event::markdownPreviewShown, EventLog::now()); },
            Qt::SingleShotConnection);
    m_window = window;
    return *window;
}

void MarkdownEditorHost::present()
{
    MarkdownWindow& window = ensureWindow();
    window.present();
    MarkdownEditorMessage shown;
    shown.kind = Kind::shown;
    shown.window = static_cast<quint32>(window.winId());
    reply(shown);
}

void MarkdownEditorHost::toggle(quint32 activeWindow)
{
    // The window the key came from is ours when the user was typing in it.
    const bool inFront = m_window && m_window->isVisible()
        && (m_window->isActiveWindow() || (activeWindow != 0 && activeWindow == m_window->winId()));
    if (!inFront) {
        present();
        return;
    }
    m_window->hide();
    reply(MarkdownEditorMessage { Kind::hidden });
}

void MarkdownEditorHost::openFiles(const QStringList& files)
{
    for (const QString& file : files) {
        ensureWindow().openFile(file);
        present();
    }
}

void MarkdownEditorHost::changeLanguage(const QString& language)
{
    const ResolvedAppLanguage resolved
        = fromStoredName<ResolvedAppLanguage>(language).value_or(ResolvedAppLanguage::english);
    L10n::setCurrent(resolved);
    // Qt's own texts too: the file dialogs and the text field's context menu.
    m_qtTranslations.apply(resolved);
    // Dropping an editor with unsaved text, a file being opened, or an export or a panel open,
    // would lose it without a word: it stays as it was built, and the next window after it
    // speaks the new language.
    if (!m_window || m_window->isDirty() || m_window->holdsWork())
        return;
    // A clean one is rebuilt in the new language on the next request.
    m_window->hide();
    m_window->deleteLater();
}

void MarkdownEditorHost::answerQuit()
{
    // Nothing here needs Ombril any more: the window's question, its panels and its export go on
    // past Ombril's end, so Ombril is told at once instead of waiting for the user. Told first,
    // as the question holds this turn until the user answers.
    MarkdownEditorMessage answer;
    answer.kind = Kind::quitAnswer;
    answer.approved = true;
    reply(answer);
    // The window asks about unsaved changes until they are saved or let go; then it closes,
    // after any export it still runs.
    if (m_window)
        m_window->answerQuit();
}

void MarkdownEditorHost::relayRecents(const QJsonObject& preferences)
{
    QStringList recents;
    for (const QJsonValue& entry : preferences.value(MarkdownRecents::defaultsKey()).toArray())
        recents.append(entry.toString());
    if (recents == m_relayedRecents)
        return;
    MarkdownEditorMessage message;
    message.kind = Kind::recents;
    message.files = recents;
    message.previous = std::exchange(m_relayedRecents, recents);
    reply(message);
}

void MarkdownEditorHost::windowGone()
{
    // Heard while the window is being destroyed, when the pointer to it still reads as set. From
    // here on it is gone, also for a channel that closes while the word of it below is written:
    // Ombril may have ended since it answered the quit.
    m_window = nullptr;
    if (m_mayEnd) {
        emit finished(0);
        return;
    }
    MarkdownEditorMessage idle;
    idle.kind = Kind::idle;
    idle.handled = m_handled;
    reply(idle);
}

void MarkdownEditorHost::reply(const MarkdownEditorMessage& message)
{
    m_channel.send(message.encoded());
}

} // namespace quorvel

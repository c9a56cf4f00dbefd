#pragma once

#include "app/channel/LineChannel.h"
#include "app/markdown/MarkdownPrompts.h"
#include "app/markdown/RelayedPreferenceStore.h"
#include "app/shell/QtTranslations.h"
#include "core/shell/EventLog.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace quorvel {

class MarkdownWindow;
struct MarkdownEditorMessage;

// The editor process's side of its socket to Ombril: keeps the one Markdown window, made on the
// first request and dropped when it closes clean, and does what Ombril asks of it (see
// MarkdownEditorMessage). Its recent files live in Ombril's preferences and travel both ways.
// Finished once its window is gone and Ombril either said it may end or went away; at once, doing
// nothing, when Ombril speaks another version of the messages. Main thread.
class MarkdownEditorHost : public QObject {
    Q_OBJECT

public:
    // `descriptor`: the connected socket, owned from now on.
    MarkdownEditorHost(int descriptor, MarkdownPrompts prompts, QObject* parent = nullptr);
    ~MarkdownEditorHost() override;

    MarkdownWindow* window() const;

signals:
    // The process may end with this status.
    void finished(int exitCode);

private:
    void handle(const QByteArray& line);
    void handle(const MarkdownEditorMessage& message);
    MarkdownWindow& ensureWindow();
    void present();
    void toggle(quint32 activeWindow);
    void openFiles(const QStringList& files);
    void changeLanguage(const QString& language);
    void answerQuit();
    void relayRecents(const QJsonObject& preferences);
    void windowGone();
    void reply(const MarkdownEditorMessage& message);
    void refuseVersion(int version);

    LineChannel m_channel;
    QtTranslations m_qtTranslations;
    MarkdownPrompts m_prompts;
    RelayedPreferenceStore m_preferences;
    QStringList m_relayedRecents;
    EventLog m_eventLog { EventLog::filePathFromEnvironment() };
    QPointer<MarkdownWindow> m_window;
    qint64 m_handled = 0;
    bool m_mayEnd = false;
    bool m_mismatched = false;
};

} // namespace quorvel

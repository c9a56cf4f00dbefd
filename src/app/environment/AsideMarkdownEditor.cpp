#include "app/environment/AsideMarkdownEditor.h"

#include "app/channel/LineChannel.h"

#include <QProcess>

namespace quorvel {

using Kind = MarkdownEditorMessage::Kind;

AsideMarkdownEditor::AsideMarkdownEditor(QProcess* process, LineChannel* channel, QObject* parent)
    : QObject(parent)
    , m_process(process)
    , m_channel(channel)
{
    m_process->setParent(this);
    m_channel->setParent(this);
    connect(m_channel, &LineChannel::lineReceived, this, &AsideMarkdownEditor::handleLine);
    connect(m_process, &QProcess::finished, this, [this] {
        emit ended();
        deleteLater();
    });
}

AsideMarkdownEditor::~AsideMarkdownEditor()
{
    // Deleting a process object that still runs would kill it, and the user's windows with it.
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning)
        m_process->setParent(nullptr);
}

void AsideMarkdownEditor::handleLine(const QByteArray& line)
{
    const std::optional<MarkdownEditorMessage> message = MarkdownEditorMessage::decode(line).message;
    if (!message)
        return;
    switch (message->kind) {
    case Kind::idle: {
        // Nothing more comes its way: with its last window gone, it may end.
        MarkdownEditorMessage end;
        end.kind = Kind::end;
        m_channel->send(end.encoded());
        return;
    }
    case Kind::shown:
    case Kind::hidden:
    case Kind::quitAnswer:
    case Kind::mismatch:
        return;
    default:
        emit received(*message);
        return;
    }
}

} // namespace quorvel

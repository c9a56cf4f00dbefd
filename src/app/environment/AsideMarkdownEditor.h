#pragma once

#include "app/channel/MarkdownEditorMessage.h"

#include <QObject>

class QProcess;

namespace quorvel {

class LineChannel;

// An editor process that did not answer in time (stopped, or hung in a file system that stopped
// answering), set aside while a new one takes the requests: it keeps its windows and the text in
// them, and is never ended for it. Once it runs again it is heard as before, but for what it says
// of requests, which went to the new editor; when its last window closes it is told to end. At
// Ombril's end it is left running and finds its socket closed, as an editor does at a quit. Main
// thread.
class AsideMarkdownEditor : public QObject {
    Q_OBJECT

public:
    // Takes both over.
    AsideMarkdownEditor(QProcess* process, LineChannel* channel, QObject* parent = nullptr);
    ~AsideMarkdownEditor() override;

signals:
    // What it says that is not about requests (its recent files, a link, Ombril's keys).
    void received(const quorvel::MarkdownEditorMessage& message);
    // Its process ended: this object goes away.
    void ended();

private:
    void handleLine(const QByteArray& line);

    QProcess* m_process;
    LineChannel* m_channel;
};

} // namespace quorvel

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

// Which clients of the X server a key's presses were delivered to, as the server saw it (its
// RECORD extension): whether a key typed at a program ever reached it, or went elsewhere.
namespace x11kit {

class KeyDeliveries {
public:
    struct Delivery {
        quint32 client = 0; // the resource base of the client it went to
        qint64 pid = -1; // the process of that client; -1 when unknown (or gone)
        bool sent = false; // sent by a client (SendEvent) rather than typed
    };

    // Records from here on; false from isRecording() when the server cannot.
    KeyDeliveries();
    ~KeyDeliveries();
    KeyDeliveries(const KeyDeliveries&) = delete;
    KeyDeliveries& operator=(const KeyDeliveries&) = delete;

    bool isRecording() const;
    // Forgets what was recorded so far.
    void clear();
    // The deliveries of presses of `keysym` since construction or the last clear().
    QList<Delivery> pressesOf(quint32 keysym);
    // What the server did meanwhile, a line each: the keys typed, the presses delivered, the
    // focus changes delivered and the clients' grabs of the keyboard and focus requests.
    QString timeline();

private:
    struct Recording;
    std::unique_ptr<Recording> m_recording;
};

// "typed to pid 12, sent to pid 34", "none".
QString describe(const QList<KeyDeliveries::Delivery>& deliveries);

} // namespace x11kit

#pragma once

#include <QList>
#include <QtGlobal>

namespace quorvel {

// The keys this application types itself (the paste after a clipboard pick) come back as input
// of the desktop's synthetic device, like keys from a remote desktop or a shared keyboard. Only
// our own must not count as the user's: every key we send is noted here with when it was sent,
// and the first matching synthetic event within a second is taken as ours. Main thread.
class InjectedKeyLedger {
public:
    static constexpr double matchWindowSeconds = 1.0;

    // `at` and the times below are seconds on the monotonic clock of this process.
    void noteSent(quint32 keyCode, bool down, double at);
    // True, and forgotten, when a key sent by us matches this synthetic event read at `at`.
    bool takeOwn(quint32 keyCode, bool down, double at);

private:
    struct Sent {
        quint32 keyCode;
        bool down;
        double at;
    };
    void forgetOlderThan(double at);

    QList<Sent> m_sent;
};

} // namespace quorvel

#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPoint>

#include <xcb/xcb.h>

#include <array>

namespace quorvel {

// Where the pointer was, in the server's own pixels, at the pointer events the application
// received: the toolkit gives their positions in points rounded to whole ones, which at a scale
// of 2 puts every other device pixel out of reach. It follows the events from the first
// question on. Main thread; the application's connection.
class X11PointerPixels final : public QAbstractNativeEventFilter {
public:
    X11PointerPixels();
    ~X11PointerPixels() override;
    X11PointerPixels(const X11PointerPixels&) = delete;
    X11PointerPixels& operator=(const X11PointerPixels&) = delete;

    // The places of the pointer events of server time `time`, newest first, then where the
    // pointer is now; empty without a server.
    QList<QPoint> at(quint64 time) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Seen {
        quint32 time = 0;
        QPoint place;
    };
    void remember(quint32 time, QPoint place);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    quint8 m_inputOpcode = 0; // 0: no XInput 2 events to read
    std::array<Seen, 32> m_seen {};
    std::size_t m_next = 0;
};

} // namespace quorvel

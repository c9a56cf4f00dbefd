#pragma once

#include "core/triggers/KeyboardInputSources.h"

#include <QDBusConnection>
#include <QStringList>

#include <memory>

namespace quorvel {

// The engines of a running IBus, through its own bus (IBUS_ADDRESS, or the address file IBus
// writes for this display). The active engines count as enabled; the first Latin XKB layout
// among them is the one search switches to. Main thread only; each call is one short blocking
// D-Bus call.
class IBusInputSources final : public KeyboardInputSources {
public:
    // Nothing when no IBus answers for this session.
    static std::unique_ptr<IBusInputSources> create();
    ~IBusInputSources() override;

    std::optional<InputSourceSnapshot> current() override;
    std::optional<InputSourceSnapshot> asciiCandidate() override;
    bool select(const QString& id) override;

    // Whether an engine is a keyboard layout that types ASCII ("xkb:us::eng", "xkb:de::ger";
    // not "libpinyin" nor "xkb:ru::rus").
    static bool isASCIICapable(const QString& engine);

private:
    explicit IBusInputSources(QDBusConnection connection);
    QStringList activeEngines();

    QDBusConnection m_connection;
};

} // namespace quorvel

#pragma once

#include <QString>

namespace quorvel {

// What a global chord asks for.
class HotkeyAction {
public:
    enum class Kind { runDirectKey, openPanel, openPanelSearch, openCaptureMode };

    static HotkeyAction runDirectKey(QString key) { return HotkeyAction(Kind::runDirectKey, std::move(key)); }
    static HotkeyAction openPanel() { return HotkeyAction(Kind::openPanel, {}); }
    static HotkeyAction openPanelSearch() { return HotkeyAction(Kind::openPanelSearch, {}); }
    static HotkeyAction openCaptureMode() { return HotkeyAction(Kind::openCaptureMode, {}); }

    Kind kind() const { return m_kind; }
    // The direct key of runDirectKey; empty for every other kind.
    const QString& key() const { return m_key; }

    friend bool operator==(const HotkeyAction&, const HotkeyAction&) = default;

private:
    HotkeyAction(Kind kind, QString key)
        : m_kind(kind)
        , m_key(std::move(key))
    {
    }

    Kind m_kind;
    QString m_key;
};

} // namespace quorvel

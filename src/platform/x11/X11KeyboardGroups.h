#pragma once

#include "core/triggers/KeyboardInputSources.h"

#include <QStringList>

#include <memory>

namespace quorvel {

// Plain XKB layouts without an input method framework ("us,ru" in the keyboard settings): each
// layout is a group of the X keyboard, and the search switches the locked group as it would
// switch an input source. Identifiers read "xkb:<group>:<layout>". The layouts are those the
// session has when asked, however they changed since. Its own Xlib display, kept open. Main thread.
class X11KeyboardGroups final : public KeyboardInputSources {
public:
    // Nothing off X11 or without the keyboard extension. With a single layout nothing is switched,
    // until a second one is added.
    static std::unique_ptr<X11KeyboardGroups> create();
    ~X11KeyboardGroups() override;

    std::optional<InputSourceSnapshot> current() override;
    std::optional<InputSourceSnapshot> asciiCandidate() override;
    bool select(const QString& id) override;

    // The layouts of "_XKB_RULES_NAMES" (rules, model, layouts, variants, options; NUL-separated).
    static QStringList layoutsOfRulesNames(const QByteArray& rulesNames);

private:
    struct Display;
    explicit X11KeyboardGroups(std::unique_ptr<Display> display);
    QStringList layouts() const;
    static InputSourceSnapshot snapshot(const QStringList& layouts, int group);

    std::unique_ptr<Display> m_display;
    const unsigned long m_rulesNames; // the atom naming the session's layouts
};

} // namespace quorvel

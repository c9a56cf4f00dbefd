#pragma once

#include <QString>
#include <Qt>

namespace quorvel {

// One key press as the overlay view received it: the layout's key, its text and the modifiers
// held. Modifiers play the roles of the design's mapping: Ctrl is the shortcut modifier, Super
// and Alt are the two that make a key not plain.
struct CaptureOverlayKeyPress {
    int key = 0; // a Qt::Key
    QString text;
    Qt::KeyboardModifiers modifiers;

    // Neither Ctrl, Alt nor Super is held; Shift does not count.
    bool isPlain() const { return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)); }
    // The key's characters as the layout gives them, lower case, whatever the modifiers: a
    // printable key reads as its own character even when Ctrl turned its text into a control
    // code. Keys without a character (Return, arrows...) read empty.
    QString characters() const
    {
        if (key > 0x20 && key < 0x01000000) {
            const char32_t code = char32_t(key);
            return QString::fromUcs4(&code, 1).toLower();
        }
        if (!text.isEmpty() && text.at(0).isPrint())
            return text.toLower();
        return {};
    }
};

} // namespace quorvel

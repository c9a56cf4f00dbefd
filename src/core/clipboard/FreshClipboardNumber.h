#pragma once

#include "core/clipboard/ClipboardEntry.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel::FreshClipboardNumber {

// A number the user has just copied, for a calculation that starts with an operator ("+5"):
// the clipboard's text, at most 64 characters, with "," and "，" removed and trimmed, read whole
// as a C-locale decimal, offered only while the copy is fresh: the history holds a text entry
// with exactly that text recorded less than 30 s ago, or an entry was copied back from the
// history less than 30 s ago. `readText` asks the clipboard, which on X11 is a round trip to
// its owner; it is called only when a number was copied (or anything copied back) recently.
std::optional<double> offered(const std::function<std::optional<QString>()>& readText,
    const ClipboardEntryList& history, const std::optional<QDateTime>& lastCopyBackAt, const QDateTime& now);

// The text as a finite number, or nothing; separators and surrounding white space are ignored.
std::optional<double> parse(const QString& text);

} // namespace quorvel::FreshClipboardNumber

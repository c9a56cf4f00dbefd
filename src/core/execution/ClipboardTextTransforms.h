#pragma once

#include <QString>

namespace quorvel::ClipboardTextTransforms {

// Every function takes the clipboard text as read (untrimmed) and returns the text to write
// back; only the two JSON transforms fail, with ActionRegistryError::transformFailed.

// Line ends to LF; each line trimmed with its runs of spaces and tabs folded to one space; leading
// and trailing empty lines dropped and runs of empty lines kept as one.
QString cleanText(const QString& text);
// E-mail addresses, "token=value" style secrets and phone-like digit runs replaced by markers.
QString redactSensitiveText(const QString& text);
// Full Unicode case mapping, the same for every user locale.
QString uppercased(const QString& text);
QString lowercased(const QString& text);
// The first character of every white-space separated word in title case, the rest lower case.
QString titleCased(const QString& text);
// Lines in the user's collation order ignoring case; equal lines keep their order.
QString sortedLines(const QString& text);
// Percent-encoded UTF-8 for everything but letters, marks, digits and "-._~".
QString urlEncoded(const QString& text);
// Percent escapes decoded as UTF-8; "+" stays. Malformed input comes back unchanged.
QString urlDecoded(const QString& text);
// Object keys sorted; two-space indent with " : " after keys, or no white space at all.
QString prettyPrintedJSON(const QString& text);
QString minifiedJSON(const QString& text);

} // namespace quorvel::ClipboardTextTransforms

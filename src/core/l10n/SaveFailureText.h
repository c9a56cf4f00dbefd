#pragma once

#include <QString>

namespace quorvel::SaveFailureText {

// A receipt is cut after two lines, so a save failure or a set-aside notice shown there says its
// point first and names the file by its own name, never its whole path: "the disk is full
// (clipboard-history.json)". The full text, whole paths included, stays in the panel's status line.

// "<reason> (<the file's own name>)", in the current language. A name of more than 24 characters
// keeps its first 10 and last 13 around "…" (18: 7 and 10, where the line would still be long).
QString reasonOfFile(const QString& reason, const QString& path);

// `fullText` as a receipt shows it: each line that is one of the data-file texts (in the current
// language or in English) is rebuilt with the reason before the file and file names for paths,
// nested texts included. Any other line is kept as it is.
QString forReceipt(const QString& fullText);

} // namespace quorvel::SaveFailureText

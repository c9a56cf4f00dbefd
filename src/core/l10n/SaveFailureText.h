#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::SaveFailureText {

// A receipt is cut after two lines and the panel's status line after one, so a save failure or a
// set-aside notice shown there says its point first and names the file by its own name, never its
// whole path: "the disk is full (clipboard-history.json)"; an index keeps its folder
// ("annotation-library/index.json"). The full text, whole paths included, goes to the system log.

// "<reason> (<the file's own name>)", in the current language. A name of more than 24 characters
// keeps its first 10 and last 13 around "…" (18: 7 and 10, where the line would still be long).
QString reasonOfFile(const QString& reason, const QString& path);

// `fullText` as a receipt shows it: each line that is one of the data-file texts (in the current
// language or in English) is rebuilt with the reason before the file and file names for paths,
// nested texts included. A line that names files a start set aside ("… was copied aside as …")
// keeps every name whole: the user is to find those files by them. Any other line is kept as it
// is.
QString forReceipt(const QString& fullText);

// `fullText` as the panel's one-line status line shows it: as on a receipt, its lines one after
// the other.
QString forStatusLine(const QString& fullText);

// The start's one receipt for the data files that could not be read: two or more that were set
// aside, or are copied aside before their next save, are counted and named in one sentence that
// tells the two apart, so that every name reads whole; one keeps its own notice. Any other notice
// follows on a line of its own.
QString startReceipt(const QStringList& notices);
// Whether `receipt` is one startReceipt() made for files it set aside: it is read once per start,
// and every name in it must be read, so it takes all the lines it needs.
bool namesDamagedFiles(const QString& receipt);

} // namespace quorvel::SaveFailureText

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel {

// Copies set aside beside a file before anything could lose it: "<prefix><UTC time>.json", the
// time with hyphens for colons ("2025-01-31T08-05-09Z"). Names carry whole seconds, so a second
// copy within the same second gets "-2", "-3"…; an existing file is never replaced.
namespace StampedCopy {
QString stamp(const QDateTime& time);

struct Outcome {
    std::optional<QString> path; // the new copy
    QString error; // why there is none
};
Outcome write(const QString& folder, const QString& prefix, const QDateTime& time, const QByteArray& bytes);

// "<stem>.json", or "<stem>-2.json", "<stem>-3.json"… when the name is taken, owner-only. With
// `reuseIdentical`, a taken name that already holds exactly these bytes is the copy and nothing
// new is written, so copying the same content twice leaves one copy.
Outcome writeNumbered(const QString& stem, const QByteArray& bytes, bool reuseIdentical = false);

// A copy "<prefix>….json" in `folder` that already holds exactly these bytes, so that setting the
// same content aside again at every start leaves one copy of it.
std::optional<QString> identicalCopy(const QString& folder, const QString& prefix, const QByteArray& bytes);
} // namespace StampedCopy

} // namespace quorvel

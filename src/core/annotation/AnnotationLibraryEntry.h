#pragma once

#include "core/actions/EnumCases.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorvel {

// One record of the annotation library's index.
struct AnnotationLibraryEntry {
    enum class Source { capture, clipboard, imported };

    QString id; // upper-case UUID text; also the stem of the entry's two file names
    QDateTime createdAt;
    QDateTime updatedAt;
    Source source = Source::capture;
    bool pinned = false;
    qint64 imageWidth = 0;
    qint64 imageHeight = 0;

    // Ids become file names, so only the 36-character UUID form (8-4-4-4-12 hexadecimal digits,
    // either case) is ever accepted as one.
    static bool isValidID(const QString& id);
    static QString newID();

    // Dates as seconds since 2001-01-01 00:00:00 UTC with fraction.
    QJsonObject toJson() const;
    // Every key required; absent, with the reason in `error`, when one is missing, of the wrong
    // type, or the id is not UUID-shaped.
    static std::optional<AnnotationLibraryEntry> fromJson(
        const QJsonObject& object, QString* error = nullptr);

    friend bool operator==(const AnnotationLibraryEntry&, const AnnotationLibraryEntry&) = default;
};

template <> struct EnumCases<AnnotationLibraryEntry::Source> {
    using Source = AnnotationLibraryEntry::Source;
    static constexpr std::array<EnumCase<Source>, 3> cases { {
        { Source::capture, "capture" },
        { Source::clipboard, "clipboard" },
        { Source::imported, "imported" },
    } };
};

} // namespace quorvel

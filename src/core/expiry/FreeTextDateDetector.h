#pragma once

#include <QDate>
#include <QList>
#include <QStringView>

namespace quorvel {

// Finds dates written in free text in ways the e-mail parser's own patterns do not read (a
// month and day without a year, for instance). Runs only when those patterns found nothing.
class FreeTextDateDetector {
public:
    struct Detected {
        QDate day;
        qsizetype start = 0; // UTF-16 offset of the text that wrote the date
        qsizetype length = 0;
        friend bool operator==(const Detected&, const Detected&) = default;
    };

    virtual ~FreeTextDateDetector() = default;
    virtual QList<Detected> detect(QStringView text) const = 0;
};

// Finds nothing: the parser then reads only dates that carry a year.
class NullDateDetector final : public FreeTextDateDetector {
public:
    QList<Detected> detect(QStringView) const override { return {}; }
};

} // namespace quorvel

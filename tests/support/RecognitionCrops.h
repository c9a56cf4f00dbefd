#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One crop of the recognition fixtures: its image file, the text it shows and its pass mark, the
// lines (counted from 1) that must be read exactly.
struct RecognitionFixtureCrop {
    QString file;
    QString expected;
    QList<int> exactLines;
};

// Line numbers such as "1-3,5"; nothing for an empty text.
inline QList<int> recognitionLineNumbers(const QString& text)
{
    QList<int> numbers;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int first = part.section(QLatin1Char('-'), 0, 0).toInt();
        const int last = part.contains(QLatin1Char('-')) ? part.section(QLatin1Char('-'), 1).toInt() : first;
        for (int line = first; line <= last; ++line)
            numbers.append(line);
    }
    return numbers;
}

// The crops listed in `folder`/crops.tsv (file, tab, text with "\n" for line breaks, and after
// another tab the optional pass mark; "#" begins a comment line); nothing when the table cannot be
// read.
inline std::optional<QList<RecognitionFixtureCrop>> readRecognitionCrops(const QDir& folder)
{
    QFile table(folder.filePath(QStringLiteral("crops.tsv")));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<RecognitionFixtureCrop> crops;
    for (const QString& row : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        if (row.isEmpty() || row.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = row.split(QLatin1Char('\t'));
        crops.append({ fields.value(0), fields.value(1).replace(QStringLiteral("\\n"), QStringLiteral("\n")),
            recognitionLineNumbers(fields.value(2)) });
    }
    return crops;
}

// The lines of the pass mark that `read` has not exactly as `expected` (runs of spaces count as
// one); empty when the crop passes.
inline QList<int> recognitionMissedLines(const RecognitionFixtureCrop& crop, const QString& read)
{
    const QStringList want = crop.expected.split(QLatin1Char('\n'));
    QStringList got = read.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : got)
        line = line.simplified();
    QList<int> missed;
    for (const int line : crop.exactLines) {
        if (!got.contains(want.value(line - 1).simplified()))
            missed.append(line);
    }
    return missed;
}

#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <optional>

// One crop of the recognition fixtures: its image file and the text it shows.
struct RecognitionFixtureCrop {
    QString file;
    QString expected;
};

// The crops listed in `folder`/crops.tsv (file, tab, text with "\n" for line breaks; "#" begins a
// comment line); nothing when the table cannot be read.
inline std::optional<QList<RecognitionFixtureCrop>> readRecognitionCrops(const QDir& folder)
{
    QFile table(folder.filePath(QStringLiteral("crops.tsv")));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<RecognitionFixtureCrop> crops;
    for (const QString& row : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        if (row.isEmpty() || row.startsWith(QLatin1Char('#')))
            continue;
        crops.append({ row.section(QLatin1Char('\t'), 0, 0),
            row.section(QLatin1Char('\t'), 1).replace(QStringLiteral("\\n"), QStringLiteral("\n")) });
    }
    return crops;
}

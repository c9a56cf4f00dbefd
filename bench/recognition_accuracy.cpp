// Character accuracy of text recognition on the crops of tests/fixtures/recognition: the
// in-process engine against the `tesseract` command line (`--psm 6 -l eng+chi_sim`) on the same
// PNGs, one table row per crop and the whole:
//   build/bench/bench_recognition_accuracy tests/fixtures/recognition
// Beside each accuracy, a crop with a pass mark shows how many of its marked lines were read
// exactly. Accuracy is 1 − (edit distance ÷ expected characters), at least 0, on texts compared as a reader
// would: blank lines dropped, runs of spaces made one, and no space between two CJK characters
// (the command line puts one between each).
#include "platform/ocr/TesseractTextRecognizer.h"
#include "support/EditDistance.h"
#include "support/RecognitionCrops.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace quorvel;

bool isCjk(QChar c)
{
    return c.script() == QChar::Script_Han || (c.unicode() >= 0x3000 && c.unicode() <= 0x303f)
        || (c.unicode() >= 0xff00 && c.unicode() <= 0xffef);
}

QString normalized(const QString& text)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.simplified();
        for (qsizetype at = line.indexOf(QLatin1Char(' ')); at > 0 && at + 1 < line.size();
             at = line.indexOf(QLatin1Char(' '), at + 1)) {
            if (isCjk(line.at(at - 1)) && isCjk(line.at(at + 1)))
                line.remove(at--, 1);
        }
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

struct Score {
    qsizetype correct = 0;
    qsizetype total = 0;
    void add(const QString& expected, const QString& read)
    {
        const QString want = normalized(expected);
        total += want.size();
        correct += std::max<qsizetype>(0, want.size() - editDistance(want, normalized(read)));
    }
    QString percent() const { return QString::number(total ? 100.0 * correct / total : 0, 'f', 0) + u'%'; }
};

QString commandLine(const QString& png)
{
    QProcess tesseract;
    // One thread, as the in-process engine reads: OpenMP's spinning threads only slow it down
    // on a busy machine.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    tesseract.setProcessEnvironment(environment);
    tesseract.start(QStringLiteral("tesseract"),
        { png, QStringLiteral("-"), QStringLiteral("--psm"), QStringLiteral("6"), QStringLiteral("-l"),
            QStringLiteral("eng+chi_sim") });
    tesseract.waitForFinished(120000);
    return QString::fromUtf8(tesseract.readAllStandardOutput());
}

// "5/6 exact" for a crop with a pass mark.
QString exactness(const RecognitionFixtureCrop& crop, const QString& read)
{
    if (crop.exactLines.isEmpty())
        return QString();
    return QStringLiteral(" (%1/%2 exact)")
        .arg(crop.exactLines.size() - recognitionMissedLines(crop, read).size())
        .arg(crop.exactLines.size());
}

QString oneLine(const QString& text)
{
    return normalized(text).replace(QLatin1Char('\n'), QStringLiteral(" ⏎ "));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir folder(
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("tests/fixtures/recognition"));
    const std::optional<QList<RecognitionFixtureCrop>> crops = readRecognitionCrops(folder);
    if (!crops) {
        std::fprintf(stderr, "no crops.tsv in %s\n", qPrintable(folder.path()));
        return 1;
    }
    TesseractTextRecognizer recognizer;
    Score ombril;
    Score cli;
    QTextStream out(stdout);
    out << "| crop | pixels | Ombril | tesseract CLI | Ombril read | CLI read |\n|---|---|---|---|---|---|\n";
    for (const RecognitionFixtureCrop& crop : *crops) {
        const QString& file = crop.file;
        const QString& expected = crop.expected;
        const QString png = folder.filePath(file);
        QFile image(png);
        image.open(QIODevice::ReadOnly);
        const QByteArray bytes = image.readAll();
        const QString ours = recognizer.recognizeText(bytes);
        const QString theirs = commandLine(png);
        Score ourCrop;
        ourCrop.add(expected, ours);
        Score theirCrop;
        theirCrop.add(expected, theirs);
        ombril.add(expected, ours);
        cli.add(expected, theirs);
        const QImage decoded = QImage::fromData(bytes);
        out << "| " << file << " | " << decoded.width() << u'×' << decoded.height() << " | "
            << ourCrop.percent() << exactness(crop, ours) << " | " << theirCrop.percent()
            << exactness(crop, theirs) << " | " << oneLine(ours) << " | " << oneLine(theirs) << " |\n";
        out.flush();
    }
    out << "| all | | " << ombril.percent() << " | " << cli.percent() << " | | |\n";
    return 0;
}

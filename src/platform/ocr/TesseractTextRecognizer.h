#pragma once

#include "core/execution/RecognizedTextBlock.h"
#include "platform/modules/TextRecognitionEngine.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tesseract {
class TessBaseAPI;
}

namespace quorvel {

class RecognitionCrop;

// On-device text recognition with Tesseract (LSTM engine) for the given languages, such as
// "chi_sim+eng". The engine loads on first use or in warmUp(), until release(); calls are serialised, so
// any thread may use one instance. Page segmentation follows the text's layout: a crop with one
// line of text is read as a single line (as a block when that reads little), a small region as one
// block, anything larger as a page.
class TesseractTextRecognizer final : public TextRecognitionEngine {
public:
    enum class Segmentation { singleLine, singleBlock, page };

    explicit TesseractTextRecognizer(QString languages = QStringLiteral("chi_sim+eng"));
    ~TesseractTextRecognizer() override;

    // The lines, joined by "\n" and nothing added between them; lines of only spaces are left out.
    // Throws textRecognitionFailed ("Unsupported image data." for bytes that are no image).
    QString recognizeText(const QByteArray& imageData) override;
    // One block per line, boxes normalised to the image with the origin at the bottom left;
    // blank lines are left out and texts keep their spaces.
    QList<RecognizedTextBlock> recognizeTextBlocks(const QByteArray& imageData);
    bool warmUp() override;
    bool release() override;
    bool isLoaded();
    void setOnUse(std::function<void()> onUse) override;

    // `lineCount`: the rows of text the crop shows.
    static Segmentation segmentationFor(QSize imageSize, int lineCount);
    // Tesseract separates CJK characters with spaces; a reader expects none between them.
    static QString joinCjkRuns(const QString& line);
    // The engine reads the dot of a file name in a small screen font as a comma or puts a space
    // after it ("main. cpp", "report, json"): a word and a known file extension behind it are
    // joined again by a dot.
    static QString joinFileNames(const QString& line);

private:
    struct Line {
        QString text;
        QRect box;
    };
    struct Recognition {
        QSize imageSize;
        QList<Line> lines;
    };
    struct Reading {
        QList<Line> lines;
        int confidence = 0;
    };
    class UseReport;
    Recognition recognizeLines(const QByteArray& imageData);
    // One pass of the engine over the prepared crop; boxes in the source's pixels.
    Reading read(const RecognitionCrop& crop, Segmentation segmentation);
    bool ensureEngine();

    const QString m_languages;
    QMutex m_engineLock; // one recognition at a time on the one engine
    std::unique_ptr<tesseract::TessBaseAPI> m_engine;
    bool m_engineFailed = false;
    std::function<void()> m_onUse;
};

} // namespace quorvel

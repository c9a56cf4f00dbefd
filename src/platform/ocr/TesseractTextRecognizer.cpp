#include "platform/ocr/TesseractTextRecognizer.h"

#include "core/execution/ActionRegistryError.h"
#include "core/foundation/SystemLog.h"
#include "platform/ocr/RecognitionCrop.h"
#include "platform/ocr/RecognitionImage.h"

#include <QMutexLocker>
#include <QRegularExpression>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quorvel {

namespace {

const QString unsupportedImageData = QStringLiteral("Unsupported image data.");
// A mean word confidence below this is a reading worth a second try.
constexpr int confidentReading = 70;

[[noreturn]] void fail(const QString& reason)
{
    throw ActionRegistryError(ActionRegistryError::Case::textRecognitionFailed, reason);
}

// An image of one shade holds no text; the engine would still make some up.
bool isUniform(const QImage& grayscale)
{
    const uchar first = grayscale.constScanLine(0)[0];
    for (int y = 0; y < grayscale.height(); ++y) {
        const uchar* row = grayscale.constScanLine(y);
        for (int x = 0; x < grayscale.width(); ++x) {
            if (row[x] != first)
                return false;
        }
    }
    return true;
}

// The engine spreads its work over OpenMP threads that spin while they wait for each other: on
// a busy desktop a page then takes a minute instead of a second, for little gain when idle. Its
// loops ask for their thread count themselves, which only a dynamic team bounded by one thread
// overrides. Both settings belong to the calling thread, so every thread that recognizes makes
// them. A library built without OpenMP has nothing to limit.
void recognizeOnOneThread();

// Where the engine's OpenMP runtime is found: the libraries this code was loaded with. Loaded as a
// module, they are not in the process's global scope.
void* librariesOfThisCode()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&recognizeOnOneThread), &info) && info.dli_fname) {
        if (void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD))
            return handle;
    }
    return RTLD_DEFAULT;
}

void recognizeOnOneThread()
{
    using SetInt = void (*)(int);
    static void* const libraries = librariesOfThisCode();
    static const auto setDynamic = reinterpret_cast<SetInt>(dlsym(libraries, "omp_set_dynamic"));
    static const auto setThreadCount = reinterpret_cast<SetInt>(dlsym(libraries, "omp_set_num_threads"));
    if (!setDynamic || !setThreadCount)
        return;
    setDynamic(1);
    setThreadCount(1);
}

} // namespace

TesseractTextRecognizer::TesseractTextRecognizer(QString languages)
    : m_languages(std::move(languages))
{
}

TesseractTextRecognizer::~TesseractTextRecognizer()
{
    if (m_engine)
        m_engine->End();
}

// Tells the owner a use has ended, however it ends; made while the engine is held.
class TesseractTextRecognizer::UseReport {
public:
    explicit UseReport(const std::function<void()>& onUse)
        : m_onUse(onUse)
    {
    }
    ~UseReport()
    {
        if (m_onUse)
            m_onUse();
    }

private:
    const std::function<void()>& m_onUse;
};

bool TesseractTextRecognizer::warmUp()
{
    QMutexLocker locker(&m_engineLock);
    const UseReport report(m_onUse);
    return ensureEngine();
}

bool TesseractTextRecognizer::release()
{
    if (!m_engineLock.tryLock())
        return false;
    const bool loaded = m_engine != nullptr;
    if (loaded) {
        m_engine->End();
        m_engine.reset();
        // The dictionaries outlive every engine in a cache of the library's own (4 MB for
        // "chi_sim+eng"); left there, their blocks also keep the pages around them resident.
        tesseract::TessBaseAPI::ClearPersistentCache();
#ifdef __GLIBC__
        // The models are many small blocks; freed, they would stay with the process.
        ::malloc_trim(0);
#endif
    }
    m_engineLock.unlock();
    return loaded;
}

bool TesseractTextRecognizer::isLoaded()
{
    QMutexLocker locker(&m_engineLock);
    return m_engine != nullptr;
}

void TesseractTextRecognizer::setOnUse(std::function<void()> onUse)
{
    QMutexLocker locker(&m_engineLock);
    m_onUse = std::move(onUse);
}

bool TesseractTextRecognizer::ensureEngine()
{
    if (m_engine)
        return true;
    if (m_engineFailed)
        return false;
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    // Quiet: the engine would otherwise print its diagnostics on standard error.
    engine->SetVariable("debug_file", "/dev/null");
    if (engine->Init(nullptr, m_languages.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        SystemLog::write("Quorvel: text recognition data missing for ", m_languages);
        m_engineFailed = true;
        return false;
    }
    m_engine = std::move(engine);
    return true;
}

TesseractTextRecognizer::Segmentation TesseractTextRecognizer::segmentationFor(QSize imageSize, int lineCount)
{
    const int width = imageSize.width();
    const int height = imageSize.height();
    if (lineCount <= 1 && height <= 160 && width >= 2 * height)
        return Segmentation::singleLine;
    if (qint64(width) * height <= 800 * 600)
        return Segmentation::singleBlock;
    return Segmentation::page;
}

QString TesseractTextRecognizer::joinCjkRuns(const QString& line)
{
    static const QRegularExpression spaceBetweenCjk(QStringLiteral(
        "(?<=[\\p{Han}\\p{Hiragana}\\p{Katakana}\\p{Hangul}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}])\\s+"
        "(?=[\\p{Han}\\p{Hiragana}\\p{Katakana}\\p{Hangul}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}])"));
    QString joined = line;
    return joined.replace(spaceBetweenCjk, QString());
}

QString TesseractTextRecognizer::joinFileNames(const QString& line)
{
    // Extensions that are no English word, after a comma and a space, where prose has them too.
    static const QString distinct = QStringLiteral(
        "cpp|hpp|cxx|txt|json|yaml|yml|html|htm|css|csv|tsv|xml|toml|ini|cfg|conf|ninja|cmake|pdf|png|"
        "jpg|jpeg|gif|svg|webp|mp4|mkv|mp3|wav|zip|tar|deb|qml|sql|docx|xlsx|pptx|odt|tsx|jsx");
    // Besides those, short ones after a comma alone or a dot and spaces, where prose has neither.
    static const QString common
        = distinct + QStringLiteral("|cc|hh|md|log|sh|py|js|ts|rs|go|kt|gz|xz|so|ui|db|lua|rb|php");
    static const QRegularExpression splitExtension(
        QStringLiteral("(?<=\\w\\w)(?:, +(?=(?:%1)\\b)|(?:,|\\. +)(?=(?:%2)\\b)|\\. +(?=[ch]\\b))")
            .arg(distinct, common));
    QString joined = line;
    return joined.replace(splitExtension, QStringLiteral("."));
}

TesseractTextRecognizer::Recognition TesseractTextRecognizer::recognizeLines(const QByteArray& imageData)
{
    std::optional<QImage> decoded = RecognitionImage::decode(imageData);
    if (!decoded)
        fail(unsupportedImageData);
    Recognition recognition { decoded->size(), {} };
    const QImage image = decoded->convertToFormat(QImage::Format_Grayscale8);
    decoded.reset();
    if (isUniform(image))
        return recognition;
    const RecognitionCrop crop(image);
    const Segmentation segmentation = segmentationFor(image.size(), crop.lineCount());

    QMutexLocker locker(&m_engineLock);
    const UseReport report(m_onUse);
    if (!ensureEngine())
        fail(QStringLiteral("The text recognition data (%1) is not installed.").arg(m_languages));
    recognizeOnOneThread();
    Reading reading = read(crop, segmentation);
    // A line the engine hardly reads may be more than one: a block reading gets its chance.
    if (segmentation == Segmentation::singleLine && reading.confidence < confidentReading) {
        Reading block = read(crop, Segmentation::singleBlock);
        if (block.confidence > reading.confidence)
            reading = std::move(block);
    }
    recognition.lines = std::move(reading.lines);
    return recognition;
}

TesseractTextRecognizer::Reading TesseractTextRecognizer::read(
    const RecognitionCrop& crop, Segmentation segmentation)
{
    static constexpr tesseract::PageSegMode modes[]
        = { tesseract::PSM_SINGLE_LINE, tesseract::PSM_SINGLE_BLOCK, tesseract::PSM_AUTO };
    const QImage& image = crop.image();
    m_engine->SetPageSegMode(modes[int(segmentation)]);
    m_engine->SetImage(image.constBits(), image.width(), image.height(), 1, int(image.bytesPerLine()));
    if (m_engine->Recognize(nullptr) != 0) {
        m_engine->Clear();
        fail(QStringLiteral("The text recognition engine failed."));
    }
    Reading reading;
    std::unique_ptr<tesseract::ResultIterator> iterator(m_engine->GetIterator());
    if (iterator) {
        do {
            std::unique_ptr<char[]> text(iterator->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!text)
                continue;
            QString line = QString::fromUtf8(text.get());
            // The engine reads specks and rules as lines of spaces.
            if (line.trimmed().isEmpty())
                continue;
            while (line.endsWith(QLatin1Char('\n')))
                line.chop(1);
            int left = 0, top = 0, right = 0, bottom = 0;
            iterator->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
            const QRect box = crop.toSource(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
            reading.lines.append({ joinFileNames(joinCjkRuns(line)), box });
        } while (iterator->Next(tesseract::RIL_TEXTLINE));
    }
    reading.confidence = reading.lines.isEmpty() ? 0 : m_engine->MeanTextConf();
    m_engine->Clear();
    return reading;
}

QString TesseractTextRecognizer::recognizeText(const QByteArray& imageData)
{
    QStringList texts;
    for (const Line& line : recognizeLines(imageData).lines)
        texts.append(line.text);
    return texts.join(QLatin1Char('\n'));
}

QList<RecognizedTextBlock> TesseractTextRecognizer::recognizeTextBlocks(const QByteArray& imageData)
{
    const Recognition recognition = recognizeLines(imageData);
    const double width = recognition.imageSize.width();
    const double height = recognition.imageSize.height();
    QList<RecognizedTextBlock> blocks;
    for (const Line& line : recognition.lines) {
        if (line.text.trimmed().isEmpty())
            continue;
        const QRect& box = line.box;
        blocks.append({ line.text, box.left() / width, 1.0 - (box.bottom() + 1) / height, box.width() / width,
            box.height() / height });
    }
    return blocks;
}

} // namespace quorvel

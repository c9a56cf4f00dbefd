/*
 * Checks how the platform services and the module wrappers behave when the engine modules cannot
 * be loaded, and when the built recognition module can. The first test points them at folders
 * without a usable module and counts refusals and log lines. The second loads the real module,
 * waits for its idle release, looks at which libraries belong to it and then makes it load again.
 */
#include "app/environment/PlatformServices.h"
#include "core/execution/ActionRegistryError.h"
#include "core/execution/BarcodeRecognizing.h"
#include "core/execution/TextRecognizing.h"
#include "core/foundation/SystemLog.h"
#include "core/recording/GifExporting.h"
#include "platform/modules/EngineModule.h"
#include "platform/modules/EngineModuleEntryPoints.h"
#include "platform/modules/ModuleScreenRecorder.h"
#include "platform/modules/ModuleTextRecognizer.h"
#include "platform/modules/WarmTextRecognition.h"
#include "support/EncodedImage.h"
#include "support/EventWait.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

// The recording and recognition engines as the tray gets them: modules loaded on first use, from
// the folder QUORVEL_MODULE_DIR names.
using namespace quorvel;

namespace {

QProcessEnvironment modulesIn(const QString& folder)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QUORVEL_MODULE_DIR"), folder);
    return environment;
}

// Turns the thrown error into its case so that callers can compare it. When nothing is thrown it
// records a failure and returns missingTarget, which no caller here expects, so the comparison
// fails as well. An exception of another type passes through to the test.
ActionRegistryError::Case refusal(const std::function<void()>& recognition)
{
    try {
        recognition();
    } catch (const ActionRegistryError& error) {
        return error.errorCase();
    }
    ADD_FAILURE() << "the recognition was not refused";
    return ActionRegistryError::Case::missingTarget;
}

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor must take it out before the list goes away.
struct Logged {
    Logged()
    {
        SystemLog::setSink([this](const QString& line) { lines.append(line); });
    }
    ~Logged() { SystemLog::setSink({}); }
    QStringList lines;
};

} // namespace

TEST(EngineModules, AMissingOrBrokenModuleLeavesItsEnginesUnavailableAndSaysWhyOnce)
{
    QTemporaryDir folder;
    const QString empty = folder.filePath(QStringLiteral("empty"));
    const QString broken = folder.filePath(QStringLiteral("broken"));
    QDir().mkpath(empty);
    QDir().mkpath(broken);
    // The files carry the right names but hold plain text, so here the module is found and fails
    // to load, while the empty and absent folders have no file at all.
    for (const char* module :
        { EngineModuleEntryPoints::mediaModule, EngineModuleEntryPoints::recognitionModule }) {
        QFile file(broken + QLatin1Char('/') + QString::fromLatin1(module) + QStringLiteral(".so"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no shared library");
    }
    for (const QString& modules : { empty, broken, folder.filePath(QStringLiteral("absent")) }) {
        SCOPED_TRACE(modules.toStdString());
        // New for each folder, so the count starts at zero, and declared before the platform so
        // that it is destroyed after it and the sink still stands while the platform is torn down.
        Logged logged;
        PlatformServices platform(modulesIn(modules));
        platform.warmUpTextRecognition();
        const QByteArray png = encodedImage("png", QSize(40, 40), Qt::white);
        // The second round shows that a failed load keeps giving the same refusal, and that it
        // adds no log line to the count below.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(refusal([&] { platform.textRecognizer()->recognizeText(png); }),
                ActionRegistryError::Case::textRecognitionUnavailable);
            EXPECT_EQ(refusal([&] { platform.barcodeRecognizer()->recognizeBarcodes(png); }),
                ActionRegistryError::Case::barcodeRecognitionUnavailable);
        }
        // The source movie is never created, so the error must be about the missing engine and not
        // about the input; no GIF may be left behind either.
        const QString gif = folder.filePath(QStringLiteral("movie.gif"));
        const GifExportResult exported
            = platform.gifExporter()->exportGif(folder.filePath(QStringLiteral("movie.mov")), gif, 800, 12);
        EXPECT_EQ(exported.error, QStringLiteral("GIF export is not available."));
        EXPECT_FALSE(QFile::exists(gif));

        // This recorder has an EngineModule of its own, apart from the platform's. That makes
        // three lines for two module names: recognition once, media once for the GIF export and
        // media once more here.
        ModuleScreenRecorder recorder(std::make_shared<EngineModule>(
            QString::fromLatin1(EngineModuleEntryPoints::mediaModule), QStringList { modules }));
        EXPECT_EQ(
            recorder.start({}).error, QStringLiteral("The screen recording engine could not be loaded."));
        // Pausing and stopping must be harmless after a start that failed: stop reports no error,
        // since there is no recording to lose.
        recorder.setPaused(true);
        EXPECT_FALSE(recorder.stop().error);

        // One line per module, whichever use tried first (the warm-up, maybe), never one per use.
        EXPECT_EQ(logged.lines.size(), 3) << logged.lines.join(QLatin1Char('\n')).toStdString();
        for (const QString& line : logged.lines)
            EXPECT_TRUE(line.startsWith(QLatin1StringView(SystemLog::moduleUnavailable)))
                << line.toStdString();
    }
}

TEST(EngineModules, TheBuiltRecognitionModuleLoadsOnFirstUseAndItsEngineIsReleasedWhenIdle)
{
    PlatformServices platform(modulesIn(QStringLiteral(QUORVEL_MODULE_FOLDER)));
    // A blank image holds no barcode, so an empty result, where an unavailable engine would throw,
    // shows that the module was loaded.
    EXPECT_TRUE(platform.barcodeRecognizer()
                    ->recognizeBarcodes(encodedImage("png", QSize(40, 40), Qt::white))
                    .isEmpty());

    const auto module
        = std::make_shared<EngineModule>(QString::fromLatin1(EngineModuleEntryPoints::recognitionModule),
            QStringList { QStringLiteral(QUORVEL_MODULE_FOLDER) });
    auto recognizer = std::make_shared<ModuleTextRecognizer>(module);
    // The short idle time of 50 ms lets the release come soon after the warm-up; the 30 s waits
    // below are only upper limits for slow machines.
    WarmTextRecognition warm(recognizer, std::chrono::milliseconds(50));
    int released = 0;
    QObject::connect(&warm, &WarmTextRecognition::released, [&released] { ++released; });
    warm.warmUp();
    ASSERT_TRUE(processEventsUntil([&] { return released == 1; }, 30000));
    // The idle release has already let the engine go, so a further release finds nothing to do and
    // returns false.
    EXPECT_FALSE(recognizer->release());

    // The code given back at the release is the module's and its engines' libraries, loaded
    // first for the barcodes above; the tray's own libraries stay.
    const QStringList objects = module->code().objects();
    // Stops the test here on an empty list, because first() below needs at least one entry.
    ASSERT_FALSE(objects.isEmpty());
    EXPECT_EQ(objects.first(), QStringLiteral("ombril-recognition.so"));
    EXPECT_TRUE(objects.contains(QStringLiteral("libtesseract.so.5"))) << objects.join(u' ').toStdString();
    EXPECT_FALSE(objects.contains(QStringLiteral("libQt6Core.so.6"))) << objects.join(u' ').toStdString();
    EXPECT_FALSE(objects.contains(QStringLiteral("libc.so.6")));
    // Read again from the files, the engine loads and reads as before (a bar, which is no text).
    QImage bar(240, 60, QImage::Format_RGB32);
    bar.fill(Qt::white);
    // Paints rows 25 to 34 and columns 20 to 219 black. Format_RGB32 stores each pixel as one
    // 32-bit QRgb, which is what allows the cast of the scan line.
    for (int y = 25; y < 35; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(bar.scanLine(y)) + 20, 200, qRgb(0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bar.save(&buffer, "PNG"));
    // Called on the recognizer that the warm object shares, not through the warm object. A second
    // release can only follow if the engine was loaded again, so the count reaching 2 proves the
    // reload.
    recognizer->recognizeText(png);
    EXPECT_TRUE(processEventsUntil([&] { return released == 2; }, 30000));
}

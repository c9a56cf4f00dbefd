/*
 * Each test starts an ombril of its own, presses Super+letter and polls until a side effect shows:
 * a marker file, a log line, a window's geometry or new clipboard text. BoundOmbril lays out the
 * desktop entries, scripts and bindings before the start, and the tests then name a binding by its
 * letter alone. Clipboard input comes from xclip, and a test waits until that input is really
 * offered before it presses a key, because the action takes whatever the clipboard holds at that
 * moment. The clipboard belongs to the whole X session, so its contents can outlive a test.
 */
#include "DesktopTools.h"
#include "support/FileContents.h"
#include "support/RenderedText.h"
#include "x11/kit/OmbrilLauncher.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <gtest/gtest.h>

#include <iostream>

// Global keys bound in bindings.json run their actions in the real ombril process on the X11
// desktop: applications, scripts, URLs, recognition and clipboard transforms. Keys are pressed
// with xdotool (accepted as physical through QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS); results are read
// from marker files and from the X clipboard with xclip.
namespace {
using namespace x11kit;

// Builds one entry of bindings.json. The letter also makes the id and title, so "j" gives "key-j"
// and "Key j", and ids stay unique as long as each letter is bound once. What `target` holds
// depends on `kind`: a desktop entry's path, a script's path, a URL or the name of a built-in
// action.
QJsonObject globalKey(const char* key, const char* kind, const QString& target)
{
    const QString name = QString::fromLatin1(key);
    QJsonObject binding;
    binding.insert(QStringLiteral("directKey"), name);
    binding.insert(QStringLiteral("globalTrigger"), true);
    // The explicit QString keeps this valid where + yields a QStringBuilder, which QJsonValue does
    // not take.
    binding.insert(QStringLiteral("id"), QString(QStringLiteral("key-") + name));
    binding.insert(QStringLiteral("kind"), QString::fromLatin1(kind));
    binding.insert(QStringLiteral("subtitle"), QString());
    binding.insert(QStringLiteral("target"), target);
    binding.insert(QStringLiteral("title"), QString(QStringLiteral("Key ") + name));
    binding.insert(QStringLiteral("trigger"), QString());
    return binding;
}

// Returns without looking for the action's effect; callers poll for that themselves.
void pressSuper(const char* letter)
{
    key(QStringLiteral("super+") + QString::fromLatin1(letter));
}

// xclip stays in the background serving the selection until another client takes it.
void copyWithXclip(const QString& mimeType, const QString& file)
{
    // Success means that xclip started, not that it owns the selection yet, so callers poll the
    // clipboard afterwards. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), mimeType,
            QStringLiteral("-i"), file }));
}

// Asks the current owner for one format. The special target TARGETS returns the names of the
// formats on offer, one per line.
QByteArray clipboard(const QString& target)
{
    return runTool(QStringLiteral("xclip"),
        { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), target })
        .output;
}

// Empty while the clipboard offers no text (xclip would hand over an image as if it were text).
QString clipboardText()
{
    // Splitting first makes this a match of a whole line, so a longer format name containing
    // UTF8_STRING does not count.
    if (!clipboard(QStringLiteral("TARGETS")).split('\n').contains("UTF8_STRING"))
        return {};
    return QString::fromUtf8(clipboard(QStringLiteral("UTF8_STRING")));
}

// A URL without a raw space that is full of shell syntax; $IFS would supply the space if a shell
// expanded it. The file named in the touch command would then exist, which the URL test checks
// for.
const QString hostileURL = QStringLiteral("https://example.org/?q=$(touch$IFS/tmp/ombril-url-pwned);x&y='1'");

// One ombril with a few global keys (Super+letter) and the files they act on.
struct BoundOmbril : ::testing::Test {
    OmbrilLauncher ombril;
    QString file(const QString& name) const { return ombril.file(name); }
    void writeFile(const QString& name, const QByteArray& contents) { ombril.writeFile(name, contents); }
    const QString scriptFolderName = QStringLiteral("my \"odd\" scripts' dir");
    // Initialized through file(), which uses `ombril`, so it must stay declared after `ombril` and
    // `scriptFolderName`.
    QString scriptFolder = file(scriptFolderName);

    // start() comes last, so that the environment, the handlers and the bindings are in place
    // before ombril runs.
    void SetUp() override
    {
        ombril.acceptSyntheticModifiers();
        // The test application, as the desktop would list it.
        const QString entryName = QStringLiteral("data/applications/ombril-test-app.desktop");
        const QString entry = file(entryName);
        // Launching this entry does nothing but create app-started, the marker its test waits for.
        // encodeName turns the path into the bytes the file system uses.
        writeFile(entryName,
            "[Desktop Entry]\nType=Application\nName=Ombril Test App\nExec=touch "
                + QFile::encodeName(file(QStringLiteral("app-started"))) + "\n");
        // The marker lands beside the script through $0, so it appears in the oddly named folder
        // only if the path arrived in one piece.
        writeFile(
            scriptFolderName + QStringLiteral("/run me.sh"), "touch \"$(dirname \"$0\")/script ran\"\n");
        // Web links go to a handler that records what it was given.
        writeFile(QStringLiteral("config/mimeapps.list"),
            "[Default Applications]\nx-scheme-handler/https=url-recorder.desktop\n");
        writeFile(QStringLiteral("data/applications/url-recorder.desktop"),
            "[Desktop Entry]\nType=Application\nName=URL Recorder\nMimeType=x-scheme-handler/https;\nExec=/bin/sh "
                + QFile::encodeName(file(QStringLiteral("record-url.sh"))) + " %u\n");
        writeFile(QStringLiteral("record-url.sh"),
            "printf '%s\\n' \"$#:$1\" >> \"$(dirname \"$0\")/opened-urls\"\n");

        const QJsonArray bindings {
            globalKey("j", "app", entry),
            globalKey("k", "shellScript", scriptFolder + QStringLiteral("/run me.sh")),
            globalKey("n", "url", hostileURL),
            globalKey("p", "url", QStringLiteral("https://example.org/a b?q=$(touch /tmp/ombril-url-pwned)")),
            globalKey("o", "builtInAction", QStringLiteral("ocrClipboardImage")),
            globalKey("q", "builtInAction", QStringLiteral("scanQRCodeFromScreenshot")),
            globalKey("m", "builtInAction", QStringLiteral("cleanClipboardText")),
            globalKey("u", "builtInAction", QStringLiteral("uppercaseClipboardText")),
            globalKey("h", "builtInAction", QStringLiteral("windowLeftHalf")),
            globalKey("x", "builtInAction", QStringLiteral("windowMaximize")),
        };
        ombril.writeBindings(QJsonDocument(bindings).toJson());
        // After a fatal failure in SetUp gtest skips the test body, so no key is pressed without a
        // running ombril.
        ASSERT_TRUE(ombril.start()) << log();
    }

    std::string log() { return ombril.log().toStdString(); }

    // Copies `image` as PNG, presses the key and waits for the clipboard to hold text again.
    QString clipboardTextAfter(const QImage& image, const char* key)
    {
        const QString path = file(QStringLiteral("copied.png"));
        image.save(path, "PNG");
        copyWithXclip(QStringLiteral("image/png"), path);
        // The key only runs once the image is offered: xclip needs a moment to take the selection.
        EXPECT_TRUE(waitFor([&] { return clipboard(QStringLiteral("TARGETS")).contains("image/png"); }));
        pressSuper(key);
        QString text;
        // With only an image on offer clipboardText() is empty, so the first text to appear is
        // taken as the result. The return value can be ignored: on a timeout `text` stays empty
        // and the caller's comparison fails.
        waitFor(
            [&] {
                text = clipboardText();
                return !text.isEmpty();
            },
            120000);
        return text;
    }
};

TEST_F(BoundOmbril, ABoundDesktopApplicationStarts)
{
    pressSuper("j");
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(file(QStringLiteral("app-started"))); })) << log();
}

TEST_F(BoundOmbril, WindowKeysSnapTheFocusedWindowToTheLeftHalfThenFillTheWorkArea)
{
    QProcess xterm;
    xterm.start(QStringLiteral("xterm"),
        { QStringLiteral("-T"), QStringLiteral("bound-arrange-target"), QStringLiteral("-geometry"),
            QStringLiteral("60x20+300+200") });
    const quint32 window = activatedWindowTitled(QStringLiteral("bound-arrange-target"));
    // Zero means that no such window was found.
    ASSERT_NE(window, 0u);
    // The rectangles below are those of the whole frame, decorations included, so the comparison
    // with the client window needs the frame's extents.
    const QList<int> extents = frameExtents(window);
    const auto fills = [&](const QRect& frame) { return clientFillsFrame(window, frame, extents); };
    // The session's Xvfb screen; openbox reserves no panel, so the work area is all of it.
    pressSuper("h");
    EXPECT_TRUE(waitFor([&] { return fills(QRect(0, 0, 640, 800)); })) << log();
    // Pressed only after the left half was reached, so the growth from 640 to 1280 pixels can only
    // come from this key.
    pressSuper("x");
    EXPECT_TRUE(waitFor([&] { return fills(QRect(0, 0, 1280, 800)); })) << log();
    // The window keeps the focus.
    EXPECT_EQ(activeWindow(), window);
    xterm.kill();
    xterm.waitForFinished(5000);
}

TEST_F(BoundOmbril, AScriptWhosePathHasSpacesAndQuotesRuns)
{
    pressSuper("k");
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(scriptFolder + QStringLiteral("/script ran")); }))
        << log();
}

TEST_F(BoundOmbril, AUrlWithShellCharactersReachesItsHandlerAsOneArgumentAndOneWithSpacesNone)
{
    // A marker left by an earlier run would make the last check fail for no reason.
    QFile::remove(QStringLiteral("/tmp/ombril-url-pwned"));
    pressSuper("p"); // no valid URL: refused before anything is started
    pressSuper("n");
    const QString opened = file(QStringLiteral("opened-urls"));
    ASSERT_TRUE(waitFor([&] { return fileContents(opened).endsWith('\n'); })) << log();
    // Compares the whole file, not just its end: one line with a count of 1 shows that the URL
    // came unsplit and that the earlier "p" press recorded nothing.
    EXPECT_EQ(QString::fromUtf8(fileContents(opened)), QStringLiteral("1:") + hostileURL + QLatin1Char('\n'));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/ombril-url-pwned")));
}

TEST_F(BoundOmbril, RecognizesEnglishAndChineseTextOfAClipboardImageIntoTheClipboard)
{
    EXPECT_EQ(clipboardTextAfter(
                  renderedText({ QStringLiteral("Ombril reads this line") }, QSize(700, 120), 48), "o"),
        QStringLiteral("Ombril reads this line"))
        << log();
    // The English result is still on the clipboard here. The helper replaces it with the image and
    // waits for image/png before it presses the key, so the old text is not mistaken for the new
    // result.
    const QString chinese = clipboardTextAfter(renderedText({ QStringLiteral("今天天气很好") },
                                                   QSize(300, 36), 24, QStringLiteral("Noto Sans CJK SC")),
        "o");
    EXPECT_EQ(chinese, QStringLiteral("今天天气很好")) << chinese.toStdString() << log();
}

// The files a process has mapped, libraries among them.
QByteArray mappedFiles(qint64 pid)
{
    // Reads the memory map anew on each call, so a library loaded later shows up in a later call.
    return fileContents(QStringLiteral("/proc/%1/maps").arg(pid));
}

TEST_F(BoundOmbril, TheRecognitionModuleIsLoadedByItsFirstUseAndTheMediaModuleNotAtAll)
{
    const qint64 pid = ombril.process().processId();
    // Runs before any key is pressed, to show what startup alone loads. Names are matched as parts
    // of the mapped paths, so a version suffix on a library does not matter.
    for (const char* library : { "ombril-recognition", "ombril-media", "libtesseract", "liblept", "libZXing",
             "libavcodec", "libavformat", "libpulse", "libgif" })
        EXPECT_FALSE(mappedFiles(pid).contains(library)) << library;
    EXPECT_EQ(
        clipboardTextAfter(renderedText({ QStringLiteral("Loaded when needed") }, QSize(600, 120), 48), "o"),
        QStringLiteral("Loaded when needed"))
        << log();
    // Taken after the recognized text arrived, when the module must have done its work; one
    // snapshot serves all three checks.
    const QByteArray mapped = mappedFiles(pid);
    EXPECT_TRUE(mapped.contains("/modules/ombril-recognition.so"));
    EXPECT_TRUE(mapped.contains("libtesseract"));
    EXPECT_FALSE(mapped.contains("ombril-media"));
}

// Uses its own launcher instead of the fixture, because the module folder has to be set before
// ombril starts and SetUp would already have started it.
TEST(MissingModules, RecognitionWithoutItsModuleIsRefusedAndOmbrilGoesOnServingKeys)
{
    OmbrilLauncher ombril;
    ombril.acceptSyntheticModifiers();
    // The test never creates this folder, so there is no module to find in it.
    ombril.set("QUORVEL_MODULE_DIR", ombril.file(QStringLiteral("no modules here")));
    ombril.writeBindings(
        QJsonDocument(QJsonArray {
                          globalKey("o", "builtInAction", QStringLiteral("ocrClipboardImage")),
                          globalKey("u", "builtInAction", QStringLiteral("uppercaseClipboardText")),
                      })
            .toJson());
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const QString image = ombril.file(QStringLiteral("copied.png"));
    renderedText({ QStringLiteral("Never read") }, QSize(600, 120), 48).save(image, "PNG");
    copyWithXclip(QStringLiteral("image/png"), image);
    ASSERT_TRUE(waitFor([&] { return clipboard(QStringLiteral("TARGETS")).contains("image/png"); }));
    pressSuper("o");
    // The refusal leaves no result on the clipboard to wait for, so the log line is the sign that
    // the key was handled.
    EXPECT_TRUE(waitFor([&] {
        return ombril.log().contains("Quorvel module unavailable: ombril-recognition");
    })) << ombril.log().toStdString();

    // The clipboard still holds the image. Fresh text and a key that worked without the
    // recognition module show that the refusal did not stop other actions.
    ombril.writeFile(QStringLiteral("words.txt"), "still here");
    copyWithXclip(QStringLiteral("UTF8_STRING"), ombril.file(QStringLiteral("words.txt")));
    ASSERT_TRUE(waitFor([&] { return clipboardText() == QStringLiteral("still here"); }));
    pressSuper("u");
    EXPECT_TRUE(waitFor([&] { return clipboardText() == QStringLiteral("STILL HERE"); }))
        << ombril.log().toStdString();
    EXPECT_EQ(ombril.process().state(), QProcess::Running);
}

// Peak resident memory of a process, in MiB, from /proc.
qint64 peakMemoryMiB(qint64 pid)
{
    for (const QByteArray& line : fileContents(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        // The kernel gives the value in kB: "VmHWM:  524288 kB" loses its six-character label, is
        // trimmed and cut at the space to 524288, and becomes 512 MiB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    }
    // No such line was found, for instance because the process is gone. The caller's check for a
    // peak above 0 turns this into a failure.
    return -1;
}

TEST_F(BoundOmbril, AFiftyMegapixelImageIsRecognizedScaledDownWithinAGigabyte)
{
    // 10000 x 5000 is 50 million pixels. At one byte each that takes about 48 MiB; a copy at four
    // bytes per pixel would take about 191 MiB.
    QImage huge(10000, 5000, QImage::Format_Grayscale8);
    huge.fill(255);
    QPainter painter(&huge);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(160);
    painter.setFont(font);
    painter.drawText(huge.rect(), Qt::AlignCenter, QStringLiteral("Large picture text"));
    // Painting has to end before the image is saved and handed to xclip.
    painter.end();
    EXPECT_EQ(clipboardTextAfter(huge, "o"), QStringLiteral("Large picture text")) << log();
    // The peak never falls back when memory is freed, so reading it after the recognition still
    // covers the costliest moment.
    const qint64 peak = peakMemoryMiB(ombril.process().processId());
    std::cout << "ombril peak resident memory after a 50-megapixel recognition: " << peak << " MiB\n";
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1024);
}

TEST_F(BoundOmbril, TextOnTheClipboardIsNoImageToRecognizeAndStaysAsItWas)
{
    writeFile(QStringLiteral("words.txt"), "plain words");
    copyWithXclip(QStringLiteral("UTF8_STRING"), file(QStringLiteral("words.txt")));
    ASSERT_TRUE(waitFor([&] { return clipboardText() == QStringLiteral("plain words"); }));
    pressSuper("o");
    // The refused run ends at once: a second recognition is accepted rather than refused as
    // still running, and nothing was written over the text meanwhile.
    EXPECT_EQ(clipboardText(), QStringLiteral("plain words"));
    EXPECT_EQ(
        clipboardTextAfter(renderedText({ QStringLiteral("Second try works") }, QSize(600, 120), 48), "o"),
        QStringLiteral("Second try works"))
        << log();
}

TEST_F(BoundOmbril, DecodesAGeneratedQrCodeIntoTheClipboardWithoutOpeningIt)
{
    // Mixes a space, shell syntax and Chinese characters; the decoded text must equal all of it,
    // so nothing may be escaped or lost on the way.
    const QString payload = QStringLiteral("https://example.org/?q=$(touch /tmp/ombril-qr-pwned)&lang=中文");
    const QString path = file(QStringLiteral("qr.png"));
    // execute() waits for the exit and returns a negative number if qrencode cannot start or
    // crashes, so comparing with 0 covers those cases too.
    ASSERT_EQ(QProcess::execute(QStringLiteral("qrencode"),
                  { QStringLiteral("-s"), QStringLiteral("6"), QStringLiteral("-o"), path, payload }),
        0);
    EXPECT_EQ(clipboardTextAfter(QImage(path), "q"), payload) << log();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/ombril-qr-pwned")));
}

TEST_F(BoundOmbril, TransformsTheRealClipboardInAnXclipRoundTrip)
{
    writeFile(QStringLiteral("messy.txt"), "  héllo   wörld \n\n\n");
    copyWithXclip(QStringLiteral("UTF8_STRING"), file(QStringLiteral("messy.txt")));
    ASSERT_TRUE(waitFor([&] { return clipboardText().startsWith(QStringLiteral("  héllo")); }));
    pressSuper("m");
    // The outer spaces and trailing newlines go and the three inner spaces become one, while the
    // accented letters survive.
    EXPECT_TRUE(waitFor([&] { return clipboardText() == QStringLiteral("héllo wörld"); }))
        << clipboardText().toStdString() << log();
    // Works on what the previous key left on the clipboard, so this also shows ombril reading back
    // its own text.
    pressSuper("u");
    EXPECT_TRUE(waitFor([&] { return clipboardText() == QStringLiteral("HÉLLO WÖRLD"); }))
        << clipboardText().toStdString() << log();
}

} // namespace

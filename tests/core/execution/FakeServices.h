#pragma once

#include "core/actions/RunningAppControlling.h"
#include "core/execution/ActionRegistry.h"
#include "core/execution/ActionRegistryError.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <future>
#include <mutex>

namespace quorvel::fakes {

// Records every URL; those listed in `refused` are not opened.
class FakeOpener final : public URLOpening {
public:
    QList<QUrl> opened;
    // Compared with QUrl::toString(), so entries must be spelled the way that function writes the
    // URL.
    QSet<QString> refused;
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return !refused.contains(url.toString());
    }
};

// A clipboard in memory with a change count that every write moves.
class FakeClipboard final : public ClipboardAccessing {
public:
    // A write through the interface sets one of text and image and clears the other. A test may
    // assign both directly, and `files` is not touched by writes.
    std::optional<QString> text;
    std::optional<QByteArray> image;
    QList<QUrl> files;
    int count = 0;
    // Counts successful writes through the interface, so a test can tell them from changes it made
    // to `count` itself.
    int writes = 0;
    bool imageWritesSucceed = true;
    bool textWritesSucceed = true;
    // When false, changeCount() answers -1, as for a clipboard that cannot tell.
    bool hasChangeCount = true;
    std::function<void()> onChangeCountRead; // lets a test change the clipboard mid-run

    std::optional<QString> readString() override { return text; }
    bool writeString(const QString& value) override
    {
        // A refused write returns before anything changes, so contents and both counters stay as
        // they were.
        if (!textWritesSucceed)
            return false;
        text = value;
        image.reset();
        ++count;
        ++writes;
        return true;
    }
    std::optional<QByteArray> readImageData() override { return image; }
    bool writeImageData(const QByteArray& data) override
    {
        if (!imageWritesSucceed)
            return false;
        image = data;
        text.reset();
        ++count;
        ++writes;
        return true;
    }
    QList<QUrl> readFileURLs() override { return files; }
    int changeCount() override
    {
        // Runs before the count is read, so a change made by the callback shows in the same call:
        // if it raises `count` from 3 to 4, the caller gets 4.
        if (onChangeCountRead)
            onChangeCountRead();
        return hasChangeCount ? count : -1;
    }
};

class FakeRecognizer final : public TextRecognizing {
public:
    QString text;
    std::optional<ActionRegistryError> error;
    QList<QByteArray> images;
    QString recognizeText(const QByteArray& imageData) override
    {
        // Recorded before the throw, so failed attempts are listed too.
        images.append(imageData);
        // Throws a copy; `error` stays set and later calls fail the same way until the test clears
        // it.
        if (error)
            throw *error;
        return text;
    }
};

// Holds recognition on its worker until the test opens the gate; says when the first returned.
class GatedRecognizer final : public TextRecognizing {
public:
    // The test fulfils this to open the gate; until then a call blocks with no time limit. It must
    // be declared before `opened`, which takes its future from it.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    // Fulfilled just before the first call returns, so `returned` tells that the wait is over, not
    // that the caller already has the text.
    std::promise<void> returning;
    std::shared_future<void> returned = returning.get_future().share();
    QString recognizeText(const QByteArray&) override
    {
        opened.wait();
        // Several calls may pass the gate, but a promise can be fulfilled once; a second set_value
        // would throw.
        std::call_once(m_once, [this] { returning.set_value(); });
        return QStringLiteral("recognized");
    }

private:
    std::once_flag m_once;
};

// Gives the same payloads for any image; an empty list stands for a picture without codes.
class FakeBarcodes final : public BarcodeRecognizing {
public:
    QStringList payloads;
    QList<QByteArray> images;
    QStringList recognizeBarcodes(const QByteArray& imageData) override
    {
        images.append(imageData);
        return payloads;
    }
};

class FakeTranslator final : public TextTranslating {
public:
    bool available = true;
    QString translation = QStringLiteral("translated");
    std::optional<QString> lastSource;
    QString lastTarget;
    // Called after the languages are recorded and before `translation` is read, so it can change
    // the world, or the answer itself, in the middle of a translation.
    std::function<void()> whileTranslating;
    QString translate(const QString&, const std::optional<QString>& source, const QString& target) override
    {
        lastSource = source;
        lastTarget = target;
        if (whileTranslating)
            whileTranslating();
        return translation;
    }
    bool isAvailable() const override { return available; }
};

class FakeShellRunner final : public ShellScriptRunning {
public:
    QList<std::pair<QUrl, bool>> runs;
    // Records the request and starts nothing.
    void run(const QUrl& scriptURL, bool inTerminal) override { runs.append({ scriptURL, inTerminal }); }
};

// A selection that ends as its capturer says, from the event loop; an open one waits for the
// test to end it.
class FakeSelection final : public ScreenCaptureSelection {
public:
    explicit FakeSelection(std::function<void(FakeSelection&)> onStart)
        : m_onStart(std::move(onStart))
    {
    }
    // The capturer's callback decides how the selection ends; without a signal from it or from the
    // test, the selection stays open.
    void start() override { m_onStart(*this); }
    // Sets a flag and emits nothing; the capturer's timer checks the flag later.
    void cancel() override { cancelledByOwner = true; }
    bool cancelledByOwner = false;

private:
    std::function<void(FakeSelection&)> m_onStart;
};

// Selects at once and makes `next` as the picture; nothing in `next` means the user cancelled.
// `holdsOpen` keeps each selection open (the overlay waiting for the user) in `open`.
class FakeCapturer final : public ScreenCapturing {
public:
    // Not used up by a selection: it serves each one until the test changes it.
    std::optional<CapturedScreenshot> next;
    bool holdsOpen = false;
    // The caller owns the selection, so this is a QPointer, which turns null when the selection is
    // deleted.
    QPointer<FakeSelection> open;
    QStringList calls;

    std::unique_ptr<ScreenCaptureSelection> select(const ScreenCaptureRequest& request) override
    {
        calls.append(describe(request));
        // Captures the capturer, which must therefore still exist when the selection is started.
        auto selection = std::make_unique<FakeSelection>([this](FakeSelection& started) {
            if (holdsOpen)
                return;
            // Fixed when the selection starts, so a later change to `next` does not alter how it
            // ends, though render() would return the new picture.
            const bool chosen = next.has_value();
            // The zero timer emits from the event loop, after start() has returned, so the caller
            // is not called back in the middle of starting. With the selection as its context, the
            // timer is dropped if the selection is deleted first.
            QTimer::singleShot(0, &started, [&started, chosen] {
                // The owner may have cancelled between start and this turn of the event loop; no
                // signal must follow then.
                if (started.cancelledByOwner)
                    return;
                if (chosen)
                    emit started.selected(ScreenCaptureSelected {});
                else
                    emit started.cancelled();
            });
        });
        // Taken before ownership passes to the caller, and set for each selection, held open or
        // not.
        open = selection.get();
        return selection;
    }
    CapturedScreenshot render(const ScreenCaptureSelected&) const override
    {
        return next.value_or(CapturedScreenshot {});
    }

private:
    // Turns a request into one line that tests compare. A fixed region comes first, then a special
    // shape, then the plain target, so a request with a region does not show its options. Enums
    // are written as integers, so reordering their values changes the expected strings.
    static QString describe(const ScreenCaptureRequest& request)
    {
        if (request.region)
            return QStringLiteral("region %1,%2").arg(request.region->x).arg(request.region->y);
        const ScreenCaptureSelectionOptions& options = request.options;
        // Without an aspect lock the fields read -1 and 0:0, so a shape of value 1 gives "shaped 1
        // -1 0:0".
        if (!options.isPlainRectangle())
            return QStringLiteral("shaped %1 %2 %3:%4")
                .arg(int(options.shape))
                .arg(options.aspectLock ? int(options.aspectLock->kind) : -1)
                .arg(options.aspectLock ? options.aspectLock->width : 0)
                .arg(options.aspectLock ? options.aspectLock->height : 0);
        return QStringLiteral("capture %1 default %2")
            .arg(int(request.target))
            .arg(int(request.defaultAction));
    }
};

// Notes which step was asked for, in order; the picture itself is not kept.
class FakePostProcessor final : public ScreenCapturePostProcessing {
public:
    QStringList calls;
    void annotateScreenshot(const QByteArray&) override { calls.append(QStringLiteral("annotate")); }
    void pinScreenshot(const QByteArray&) override { calls.append(QStringLiteral("pin")); }
    void saveScreenshotPNG(const QByteArray&) override { calls.append(QStringLiteral("save")); }
    void translateScreenshot(const QByteArray&, const std::optional<ScreenCaptureRegion>& region) override
    {
        calls.append(region ? QStringLiteral("translate region") : QStringLiteral("translate"));
    }
};

class FakeCaptureStore final : public RecentScreenCaptureRecording {
public:
    std::optional<RecentScreenCapture> latest;
    QList<ScreenCaptureRegion> regions;
    int records = 0;
    using RecentScreenCaptureRecording::record;
    // An override hides the base class's other functions of the same name, which is why the using
    // declaration stands above it.
    void record(const ScreenCaptureResult& result, const std::optional<QByteArray>& imageData,
        const std::optional<QByteArray>& plainImageData) override
    {
        ++records;
        // Replaced on each record, even one without a region, while `regions` changes only when
        // there is one.
        latest = RecentScreenCapture { result.region, imageData, {}, plainImageData };
        if (result.region) {
            // Removing before prepending keeps the list free of duplicates with the newest first:
            // recording B over [A, B] gives [B, A].
            regions.removeAll(*result.region);
            regions.prepend(*result.region);
        }
    }
    std::optional<ScreenCaptureRegion> lastRegion() const override
    {
        return regions.isEmpty() ? std::nullopt : std::optional(regions.first());
    }
    std::optional<RecentScreenCapture> snapshot() const override { return latest; }
};

// Running applications by path; every question and request is written to `log`.
class FakeRunningApps final : public RunningAppControlling {
public:
    // The four sets are independent: a successful quit does not take the path out of `running`; a
    // test that needs that must do it itself.
    QSet<QString> running;
    QSet<QString> frontmost;
    QSet<QString> hideable;
    QSet<QString> quittable;
    bool confirms = true;
    // Holds quit, hide and confirm requests in call order, refused ones included, such as "confirm
    // Work 3" for a group of three. The isRunning and isFrontmost queries add no line.
    QStringList log;
    bool isRunning(const QString& path) override { return running.contains(path); }
    bool quit(const QString& path) override
    {
        log.append(QStringLiteral("quit ") + path);
        return quittable.contains(path);
    }
    bool confirmGroupClose(const QString& title, int count) override
    {
        log.append(QStringLiteral("confirm %1 %2").arg(title).arg(count));
        return confirms;
    }
    bool isFrontmost(const QString& path) override { return frontmost.contains(path); }
    bool hide(const QString& path) override
    {
        log.append(QStringLiteral("hide ") + path);
        return hideable.contains(path);
    }
};

// A registry over fakes that tests reach through the members.
struct FakeWorld {
    std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeRecognizer> recognizer = std::make_shared<FakeRecognizer>();
    std::shared_ptr<FakeTranslator> translator = std::make_shared<FakeTranslator>();
    std::shared_ptr<FakeBarcodes> barcodes = std::make_shared<FakeBarcodes>();
    std::shared_ptr<FakeCapturer> capturer = std::make_shared<FakeCapturer>();
    std::shared_ptr<FakePostProcessor> post = std::make_shared<FakePostProcessor>();
    std::shared_ptr<FakeCaptureStore> store = std::make_shared<FakeCaptureStore>();
    std::shared_ptr<FakeRunningApps> apps = std::make_shared<FakeRunningApps>();
    std::shared_ptr<FakeShellRunner> shell = std::make_shared<FakeShellRunner>();
    // One session object goes to all registries built from this world.
    std::shared_ptr<AppGroupSession> session = std::make_shared<AppGroupSession>();
    AppGroupRetriggerBehavior groupBehavior = AppGroupRetriggerBehavior::toggleHide;
    bool appRetriggerHides = true;

    // Each call builds a new registry around the same fakes.
    ActionRegistry registry()
    {
        ActionRegistry registry(opener, clipboard);
        registry.recognizer = recognizer;
        registry.translator = translator;
        registry.barcodeRecognizer = barcodes;
        registry.screenCapturer = capturer;
        registry.screenCapturePostProcessor = post;
        registry.recentScreenCaptureStore = store;
        registry.runningApps = apps;
        registry.appGroupSession = session;
        // Both callbacks read the members when they are called, so a test can change the behavior
        // after building the registry. They hold a pointer to this world, which must outlive the
        // registry and stay in place.
        registry.appGroupRetrigger = [this] { return groupBehavior; };
        registry.appRetriggerHides = [this] { return appRetriggerHides; };
        registry.shellRunner = shell;
        return registry;
    }
};

inline ActionBinding binding(
    ActionBindingKind kind, const QString& target, const QString& title = QStringLiteral("T"))
{
    ActionBinding result;
    // All bindings share this id; a test that needs to tell two apart must set its own.
    result.id = QStringLiteral("b1");
    result.title = title;
    result.kind = kind;
    result.target = target;
    return result;
}

inline ActionBinding builtIn(const QString& id)
{
    return binding(ActionBindingKind::builtInAction, id);
}

} // namespace quorvel::fakes

#include "app/bindings/BindingsWiring.h"
#include "app/capture/ScreenshotSaver.h"
#include "app/editor/BindAKeyFlowFileDialogs.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/PlatformServices.h"
#include "app/settings/BindingsTransfer.h"
#include "app/settings/SettingsWiring.h"
#include "core/settings/SettingsModel.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"
#include "support/ScreenshotPath.h"
#include "support/UnusualFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace quorvel;

namespace {

// A file whose open blocks while this holds a write lease on it, as a read of /proc/kmsg or of a
// file on a stalled network mount does; listing it or asking its metadata never blocks. When the
// main thread has not come back within the limit, the watchdog lets go of the lease, so that a
// dialog that reads the file fails the test rather than hanging it.
class BlockingFile {
public:
    explicit BlockingFile(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("#!/bin/sh\necho a script without an extension\n");
        file.close();
        // The lease's breaker is this process itself: the signal telling of it must not end it.
        std::signal(SIGIO, SIG_IGN);
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        m_leased = m_fd >= 0 && ::fcntl(m_fd, F_SETLEASE, F_WRLCK) == 0;
    }
    ~BlockingFile()
    {
        release();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool leased() const { return m_leased; }

    // Runs `step` on this thread; whether it came back within the limit on its own.
    bool returnsWithin(std::chrono::milliseconds limit, const std::function<void()>& step)
    {
        bool done = false;
        bool stalled = false;
        std::mutex mutex;
        std::condition_variable finished;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!finished.wait_for(lock, limit, [&] { return done; })) {
                stalled = true;
                release();
            }
        });
        step();
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_one();
        watchdog.join();
        return !stalled;
    }

private:
    void release()
    {
        if (m_leased)
            ::fcntl(m_fd, F_SETLEASE, F_UNLCK);
        m_leased = false;
    }

    int m_fd = -1;
    bool m_leased = false;
};

QFileDialog* openFileDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Points the dialog at the folder as a user does, by typing it into the file-name field, waits
// until the folder is listed and closes the dialog, which waits for its listing thread.
void browse(QFileDialog* dialog, const QString& folder, const QString& screenshot)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_TRUE(name && model);
    // The listing made for the typed path may already be whole when the folder is shown, and the
    // model tells of a folder's load once.
    bool listed = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
        [&](const QString& loaded) { listed = listed || QDir(loaded) == QDir(folder); });
    name->clear();
    QTest::keyClicks(name, folder + u'/');
    const QString script = folder + QStringLiteral("/notes");
    EXPECT_TRUE(processEventsUntil([&] { return model->index(script).isValid(); }, 3000));
    QTest::keyClicks(name, QStringLiteral("no"));
    QApplication::processEvents();
    EXPECT_FALSE(model->type(model->index(script)).isEmpty());
    // Shown as the list, with the icons and types the dialog chose.
    dialog->setDirectory(folder);
    EXPECT_TRUE(processEventsUntil([&] { return listed; }, 3000));
    dialog->grab().save(screenshotPath(screenshot));
    dialog->reject();
    delete dialog;
}

} // namespace

// No dialog of the program reads a file to choose its icon or type: a file whose read never
// returns would freeze the whole program.
TEST(FileDialogIcons, EveryFileDialogBrowsesAFolderWhoseFilesBlockOnReadingWithoutStalling)
{
    QTemporaryDir root;
    QProcessEnvironment variables;
    variables.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), root.path());
    SettingsModel settings { std::make_shared<PreferenceStore>(), variables };
    PlatformServices platform { variables };
    AppEnvironment environment { settings, variables, platform };
    QWidget window;
    window.show();
    ScreenshotSaver saver([](const QString&, const QString&) {});

    const std::pair<const char*, std::function<void()>> dialogs[] = {
        { "export bindings", [&] { environment.settingsWindows().transfer().exportBindings(&window); } },
        { "import bindings", [&] { environment.settingsWindows().transfer().importBindings(&window); } },
        { "bind a shell script", [&] { BindAKeyFlowFileDialogs::chooseShellScript(&window, {}); } },
        { "save a screenshot", [&] { saver.save(QByteArray()); } },
    };
    int index = 0;
    for (const auto& [language, tag] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        for (const auto& [name, open] : dialogs) {
            SCOPED_TRACE(name);
            const QString folder = root.filePath(QString::number(index++));
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(unusualfiles::makePipe(folder + QStringLiteral("/pipe")));
            BlockingFile blocking(folder + QStringLiteral("/notes"));
            ASSERT_TRUE(blocking.leased()) << "no write lease on " << folder.toStdString();
            open();
            QFileDialog* dialog = openFileDialog();
            ASSERT_NE(dialog, nullptr);
            const QString screenshot
                = QStringLiteral("file-dialog-%1-%2").arg(index).arg(QLatin1StringView(tag));
            EXPECT_TRUE(
                blocking.returnsWithin(std::chrono::seconds(5), [&] { browse(dialog, folder, screenshot); }))
                << "the dialog stalled on reading a file of " << folder.toStdString();
        }
    }
}

#include "app/channel/LocalSocket.h"
#include "app/markdown/MarkdownEditorHost.h"
#include "app/markdown/WebEngineStartup.h"
#include "core/foundation/AbandonedWork.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

// The Markdown editor's own process: Ombril starts it with the socket to call back on, and it
// ends once its window is gone and Ombril has nothing more for it.
int main(int argc, char** argv)
{
    const QByteArray socketPath = qgetenv("QUORVEL_MARKDOWN_SOCKET");
    if (socketPath.isEmpty()) {
        std::fputs("ombril-markdown is started by Ombril when a Markdown window is asked for.\n", stderr);
        return 2;
    }
    qunsetenv("QUORVEL_MARKDOWN_SOCKET");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    quorvel::WebEngineStartup::prepare();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ombril"));
    QApplication::setDesktopFileName(QStringLiteral("ombril"));
    QApplication::setQuitOnLastWindowClosed(false);

    const int descriptor = quorvel::LocalSocket::connectTo(QFile::decodeName(socketPath));
    if (descriptor < 0) {
        std::fputs("ombril-markdown: Ombril's socket does not answer.\n", stderr);
        return 1;
    }
    int exitCode = 0;
    {
        quorvel::MarkdownEditorHost host(descriptor, quorvel::MarkdownPrompts::dialogs());
        QObject::connect(
            &host, &quorvel::MarkdownEditorHost::finished, &application, &QCoreApplication::exit);
        exitCode = application.exec();
    }
    // A file read the user gave up on may still wait for a file system that does not answer; the
    // static objects the process would destroy now may be under its feet.
    if (quorvel::AbandonedWork::stillRunning()) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}

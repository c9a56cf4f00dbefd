#include "app/channel/LocalSocket.h"
#include "app/markdown/MarkdownEditorHost.h"
#include "app/markdown/WebEngineStartup.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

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
    quorvel::MarkdownEditorHost host(descriptor, quorvel::MarkdownPrompts::dialogs());
    QObject::connect(&host, &quorvel::MarkdownEditorHost::finished, &application, &QCoreApplication::exit);
    return application.exec();
}

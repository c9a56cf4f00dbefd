// One export of the Markdown editor, as the user asks for it: the document opened in an editor
// window, its preview shown, then Export HTML… or Export PDF… to a path. Prints the wall time
// from the request to the file written, or the alert the window showed instead. Run by
// bench/markdown-export.sh, which measures the memory of this process and its renderers.
//   bench_markdown_export <document.md> <html|pdf> <output path>
#include "app/markdown/MarkdownWindow.h"
#include "app/markdown/WebEngineStartup.h"
#include "core/settings/PreferenceStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace quorvel;

int main(int argc, char** argv)
{
    if (argc != 4 || (qstrcmp(argv[2], "html") != 0 && qstrcmp(argv[2], "pdf") != 0)) {
        std::fputs("usage: bench_markdown_export <document.md> <html|pdf> <output path>\n", stderr);
        return 2;
    }
    WebEngineStartup::prepare();
    QApplication application(argc, argv);
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QString markdown = QString::fromUtf8(source.readAll());
    const QString output = QString::fromLocal8Bit(argv[3]);
    const bool pdf = qstrcmp(argv[2], "pdf") == 0;

    QString alert;
    MarkdownPrompts prompts;
    prompts.chooseSavePath = [&](QWidget*, const QString&) { return output; };
    prompts.alert = [&](QWidget*, const QString& message, const QString& detail) {
        alert = message + QLatin1Char(' ') + detail;
    };
    PreferenceStore defaults;
    MarkdownWindow window(defaults, {}, prompts);
    window.present();
    bool shown = false;
    QObject::connect(&window, &MarkdownWindow::previewShown, [&] { shown = true; });
    window.load(markdown, QString());
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);

    QElapsedTimer clock;
    clock.start();
    bool ok = false;
    if (pdf) {
        bool finished = false;
        QObject::connect(&window, &MarkdownWindow::pdfExportFinished, [&](bool result) {
            finished = true;
            ok = result;
        });
        window.exportPDF();
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    } else {
        window.exportHTML();
        ok = alert.isEmpty();
    }
    const double seconds = double(clock.elapsed()) / 1000;
    if (!ok) {
        std::printf("%s export failed after %.2f s: %s\n", argv[2], seconds, qPrintable(alert));
        return 1;
    }
    std::printf(
        "%s export: %.2f s, %lld bytes\n", argv[2], seconds, static_cast<long long>(QFile(output).size()));
    return 0;
}

#include "app/markdown/WebEngineStartup.h"

#include <QCoreApplication>
#include <QWebEngineUrlScheme>

#include <unistd.h>

namespace quorvel {
namespace {

// Chromium 102 keeps MathML Core behind a switch; printing lays formulas out correctly only with
// the newer print layout as well.
constexpr const char* blinkFeatures = "--enable-blink-features=MathMLCore,LayoutNGPrinting";
// A PDF is printed on a page without a view, which the engine would otherwise run at a background
// priority while the user waits for it.
constexpr const char* foregroundRenderers = "--disable-renderer-backgrounding";

} // namespace

const char* WebEngineStartup::pageScheme()
{
    return "ombril-page";
}

void WebEngineStartup::prepare()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const char* flag : { blinkFeatures, foregroundRenderers }) {
        if (flags.contains(flag))
            continue;
        if (!flags.isEmpty())
            flags += ' ';
        flags += flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    QWebEngineUrlScheme scheme(pageScheme());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace quorvel

#pragma once

namespace quorvel {

// What the embedded browser engine needs before QApplication exists: the Chromium switches that
// show and print MathML, the page scheme of the Markdown preview, the shared GL contexts, and, for
// root only, no sandbox (Chromium refuses to run sandboxed as root). The engine itself starts
// later, with the first Markdown window. Call once, first thing in the process.
class WebEngineStartup {
public:
    WebEngineStartup() = delete;

    static void prepare();
    // "ombril-page", answered only with the page a preview currently shows.
    static const char* pageScheme();
};

} // namespace quorvel

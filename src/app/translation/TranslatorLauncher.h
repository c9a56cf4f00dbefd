#pragma once

#include "core/execution/TextTranslating.h"

#include <memory>

class QClipboard;

namespace quorvel {

class TranslationJobs;
class TranslatorWindow;

// The one translator window of the process, made on first use and shown again on every
// request. Without a translator that can work here no window is made: a receipt says that
// translation is not available instead. Main thread.
class TranslatorLauncher {
public:
    TranslatorLauncher(std::shared_ptr<TextTranslating> translator, QClipboard& clipboard);
    ~TranslatorLauncher();

    // True when the window shows.
    bool show();
    // Nothing until a request made it.
    TranslatorWindow* window() const { return m_window.get(); }

private:
    std::shared_ptr<TextTranslating> m_translator;
    QClipboard& m_clipboard;
    std::unique_ptr<TranslationJobs> m_jobs;
    std::unique_ptr<TranslatorWindow> m_window;
};

} // namespace quorvel

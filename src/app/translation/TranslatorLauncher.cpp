/*
 * Opens the translator window, checking on every request that translation is available but
 * building the window and its jobs only once.
 */
#include "app/translation/TranslatorLauncher.h"

#include "core/execution/FeedbackTiming.h"

#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/translation/TranslationJobs.h"
#include "app/translation/TranslatorWindow.h"
#include "app/views/HiddenWindowRelease.h"
#include "core/l10n/L10n.h"

namespace quorvel {

TranslatorLauncher::TranslatorLauncher(std::shared_ptr<TextTranslating> translator, QClipboard& clipboard)
    : m_translator(std::move(translator))
    , m_clipboard(clipboard)
{
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TranslatorLauncher::~TranslatorLauncher() = default;

bool TranslatorLauncher::show()
{
    if (!m_translator || !m_translator->isAvailable()) {
        FloatingFeedbackPresenter::shared().showReceipt(
            ActionReceipt { L10n::tr(L10nKey::actionErrorTextTranslationUnavailable) },
            FeedbackTiming::receiptSeconds);
        return false;
    }
    if (!m_window) {
        // The jobs come first because the window is built on a reference to them. Members are
        // destroyed in reverse order, so the window also goes before them.
        m_jobs = std::make_unique<TranslationJobs>(m_translator);
        m_window = std::make_unique<TranslatorWindow>(*m_jobs, m_clipboard);
        HiddenWindowRelease::watch(m_window.get());
    }
    m_window->present();
    return true;
}

} // namespace quorvel

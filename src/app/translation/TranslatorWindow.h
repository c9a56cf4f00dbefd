#pragma once

#include "core/execution/TextTranslating.h"
#include "core/execution/TranslatorPaneModel.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QClipboard;
class QLabel;
class QPlainTextEdit;

namespace quorvel {

class TranslationJobs;

// Two editable panes: whatever the user types into one is translated, 0.35 s after the last
// keystroke, into the other (Chinese to English, anything else to Chinese). Its owner's jobs
// translate on a worker thread; a result that arrives after another edit, or after the window closed, is
// dropped. On opening with both panes empty, the clipboard's text (up to 4000 characters) is put
// in the left pane and translated at once. Works with any translator, the unavailable one
// included: its error shows in the status line.
class TranslatorWindow : public QWidget {
public:
    static constexpr int debounceMilliseconds = 350;
    static constexpr int clipboardPrefillLimit = 4000;

    TranslatorWindow(TranslationJobs& jobs, QClipboard& clipboard, QWidget* parent = nullptr);

    // Centres and raises the window; prefills from the clipboard when both panes are empty.
    void present();

    QPlainTextEdit& pane(TranslatorPane which) const
    {
        return which == TranslatorPane::left ? *m_left : *m_right;
    }
    QLabel& statusLabel() const { return *m_status; }
    // Whether the status shows an error (in orange).
    bool statusShowsError() const { return m_statusIsError; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* makePane(TranslatorPane which, const QString& placeholder);
    void userEdited(TranslatorPane pane);
    void requestTranslation(TranslatorPane pane);
    void finish(const TranslatorRequest& request, const QString& translated, const QString& error);
    void writeProgrammatically(TranslatorPane pane, const QString& text);
    void setStatus(const QString& text, std::optional<bool> isError = std::nullopt);

    TranslationJobs& m_jobs;
    QClipboard& m_clipboard;
    TranslatorPaneModel m_model;
    QPlainTextEdit* m_left = nullptr;
    QPlainTextEdit* m_right = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_debounce;
    TranslatorPane m_pendingPane = TranslatorPane::left;
    bool m_applyingProgrammaticUpdate = false;
    bool m_statusIsError = false;
};

} // namespace quorvel

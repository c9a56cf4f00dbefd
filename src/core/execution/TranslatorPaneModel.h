#pragma once

#include <QString>

#include <optional>

namespace quorvel {

enum class TranslatorPane { left, right };

inline TranslatorPane opposite(TranslatorPane pane)
{
    return pane == TranslatorPane::left ? TranslatorPane::right : TranslatorPane::left;
}

struct TranslatorRequest {
    QString sourceText; // the edited pane's whole text, untrimmed
    std::optional<QString> sourceLanguageIdentifier;
    QString targetLanguageIdentifier;
    TranslatorPane editedPane = TranslatorPane::left;
    int generation = 0;

    friend bool operator==(const TranslatorRequest&, const TranslatorRequest&) = default;
};

// What to do with a finished translation: write it into a pane, or drop it.
struct TranslatorCompletion {
    bool isStale = true;
    QString text;
    TranslatorPane pane = TranslatorPane::left;

    static TranslatorCompletion stale() { return {}; }
    static TranslatorCompletion apply(QString text, TranslatorPane pane)
    {
        return { false, std::move(text), pane };
    }
    friend bool operator==(const TranslatorCompletion&, const TranslatorCompletion&) = default;
};

// Numbers the edits of the translator's two panes, so a translation that finishes after another
// edit (or after the window closed) is recognised as stale. A result always goes into the pane
// opposite the edited one, never under the user's cursor.
class TranslatorPaneModel {
public:
    // Every keystroke, request and close makes earlier results stale.
    void noteEditing(TranslatorPane pane);
    // Notes the edit; a request for the untrimmed text, or nothing when it is blank.
    std::optional<TranslatorRequest> edited(TranslatorPane pane, const QString& text);
    TranslatorCompletion completed(const TranslatorRequest& request, const QString& translatedText) const;

private:
    int m_generation = 0;
    std::optional<TranslatorPane> m_latestEditedPane;
};

} // namespace quorvel

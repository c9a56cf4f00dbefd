/*
 * Stamps each request with the generation of its edit and accepts its result only while that
 * generation is current.
 */
#include "core/execution/TranslatorPaneModel.h"

#include "core/execution/TranslationTargetResolver.h"

namespace quorvel {

void TranslatorPaneModel::noteEditing(TranslatorPane pane)
{
    ++m_generation;
    m_latestEditedPane = pane;
}

std::optional<TranslatorRequest> TranslatorPaneModel::edited(TranslatorPane pane, const QString& text)
{
    noteEditing(pane);
    // The edit is already counted here, so blanking a pane also makes a running translation stale.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const TranslationTargetResolver::LanguagePair pair = TranslationTargetResolver::resolve(text);
    return TranslatorRequest { text, pair.sourceIdentifier, pair.targetIdentifier, pane, m_generation };
}

TranslatorCompletion TranslatorPaneModel::completed(
    const TranslatorRequest& request, const QString& translatedText) const
{
    // A request made at generation 3 is dropped once another edit makes it 4.
    if (request.generation != m_generation || m_latestEditedPane != request.editedPane)
        return TranslatorCompletion::stale();
    return TranslatorCompletion::apply(translatedText, opposite(request.editedPane));
}

} // namespace quorvel

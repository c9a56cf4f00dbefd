/*
 * Cuts long text at a character boundary and marks the cut.
 */
#include "core/foundation/ShownText.h"

#include "core/foundation/CharacterBreaks.h"

namespace quorvel::ShownText {

qsizetype shownLength(QStringView text, qsizetype limit)
{
    // With a limit of 200 the cut comes at 800 UTF-16 units at the latest.
    return CharacterBreaks::prefixLength(text, limit, limit * unitsPerCharacter);
}

QString elided(const QString& text, qsizetype limit)
{
    const qsizetype length = shownLength(text, limit);
    if (length == text.size())
        return text;
    return text.first(length) + QChar(0x2026);
}

} // namespace quorvel::ShownText

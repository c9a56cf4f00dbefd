#include "core/clipboard/ClipboardTextPreviewPolicy.h"

#include <QTextBoundaryFinder>

namespace quorvel::ClipboardTextPreviewPolicy {
namespace {

bool isLineBreak(QChar character)
{
    switch (character.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// The code-unit position after `count` grapheme clusters, or -1 when the text has no more.
qsizetype positionAfter(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (finder.toNextBoundary() != -1) {
        if (++seen == count)
            return finder.position() == text.size() ? -1 : finder.position();
    }
    return -1;
}

} // namespace

bool shouldPreview(const QString& text)
{
    for (const QChar character : text) {
        if (isLineBreak(character))
            return true;
    }
    // UTF-16 never holds fewer code units than clusters: a short text cannot be long.
    return text.size() > oneLineLimit && positionAfter(text, oneLineLimit) != -1;
}

QString bounded(const QString& text, qsizetype limit)
{
    if (limit < 1)
        return {};
    if (text.size() <= limit)
        return text;
    const qsizetype cut = positionAfter(text, limit);
    if (cut == -1)
        return text;
    return text.left(cut) + QStringLiteral("\n…");
}

} // namespace quorvel::ClipboardTextPreviewPolicy

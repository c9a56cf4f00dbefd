/*
 * Turns copied text, a file path or an image's measurements into a short label. The three
 * functions share no state. Text takes two passes: spaces are collapsed first, then the result is
 * cut at a grapheme boundary, so the limit counts displayed characters, not raw input.
 */
#include "core/clipboard/ClipboardPreviewText.h"

#include "core/clipboard/ByteCountText.h"
#include "core/l10n/L10n.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace quorvel::ClipboardPreviewText {
namespace {

// Far more than 80 characters need, even with long combining sequences; stopping here keeps a
// 10 MiB text from being copied whole just to show its beginning.
constexpr qsizetype collapsedLimit = 64 * 1024;

QString collapsedSpaces(QStringView text)
{
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), 1024));
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (out.size() >= collapsedLimit)
            break;
        const bool space = c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
        if (space) {
            // A space is only noted here and written before the next visible character, so leading
            // and trailing ones vanish: " a \n b " gives "a b".
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out += QLatin1Char(' ');
        pendingSpace = false;
        out += c;
    }
    return out;
}

} // namespace

QString text(const QString& text)
{
    const QString collapsed = collapsedSpaces(text);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, collapsed);
    int count = 0;
    qsizetype position = 0;
    while (count < maximumTextPreviewLength) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            return collapsed;
        position = next;
        ++count;
    }
    // Exactly 80 clusters end at the text's end and need no ellipsis; an 81st leaves `position`
    // short of it.
    if (position >= collapsed.size())
        return collapsed;
    return collapsed.left(position) + QChar(0x2026);
}

QString fileURL(const QString& path)
{
    QString trimmed = path;
    // QFileInfo gives an empty name for "/home/a/", so the slash goes first, giving "a". A lone
    // "/" is kept and returned whole.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QString name = QFileInfo(trimmed).fileName();
    return name.isEmpty() ? trimmed : name;
}

QString image(const ClipboardImageAsset& asset, ClipboardImageFormat format)
{
    const QString word = L10n::string(L10nKey::pasteImage, ResolvedAppLanguage::english);
    return QStringLiteral("%1 %2x%3 %4 \u00B7 %5")
        .arg(word)
        .arg(asset.width)
        .arg(asset.height)
        .arg(ClipboardImageFormats::storedName(format).toUpper(), ByteCountText::fileSize(asset.byteCount));
}

} // namespace quorvel::ClipboardPreviewText

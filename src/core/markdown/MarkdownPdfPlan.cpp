/*
 * Decides whether a document is small enough to print, and groups the rendered page's blocks into
 * parts that are each a complete page.
 */
#include "core/markdown/MarkdownPdfPlan.h"

#include "core/l10n/L10n.h"

namespace quorvel {
namespace {

bool isHeading(const QString& block)
{
    // The digit tells "<h1>" from "<hr>".
    return block.size() > 3 && block.startsWith(u"<h") && block[2].isDigit();
}

QString pageOf(const MarkdownRenderer::DocumentParts& page, qsizetype from, qsizetype count)
{
    return MarkdownRenderer::DocumentParts { page.head, page.blocks.mid(from, count) }.html();
}

} // namespace

std::optional<QString> MarkdownPdfPlan::refusal(const QString& markdown, qsizetype maximumBytes)
{
    // UTF-8 takes at most three bytes for each UTF-16 unit: most documents are decided unencoded.
    if (markdown.size() * 3 <= maximumBytes || markdown.toUtf8().size() <= maximumBytes)
        return std::nullopt;
    return L10n::tr(L10nKey::mdPdfExportTooLarge, int(maximumBytes / 1'000'000));
}

QStringList MarkdownPdfPlan::parts(const MarkdownRenderer::DocumentParts& page, qsizetype length)
{
    QStringList parts;
    qsizetype start = 0;
    qsizetype size = 0;
    // Where the part would best end: before the last heading in its final quarter.
    qsizetype cut = -1;
    for (qsizetype i = 0; i < page.blocks.size(); ++i) {
        const qsizetype blockSize = page.blocks[i].size();
        // A part is not closed before it has a block, so one larger than the limit is still
        // placed.
        if (i > start && size + blockSize > length) {
            // With a length of 100 and blocks of 50, 30, 10 (a heading) and 20, the heading comes
            // at size 80 and is marked. The last block would make 110, so the part ends before the
            // heading.
            const qsizetype end = cut > start ? cut : i;
            parts.append(pageOf(page, start, end - start));
            start = end;
            size = 0;
            // The heading and what followed it move to the next part, so their sizes count there:
            // 10 in that example.
            for (qsizetype j = start; j < i; ++j)
                size += page.blocks[j].size();
            cut = -1;
        }
        if (i > start && isHeading(page.blocks[i]) && size >= length * 3 / 4)
            cut = i;
        size += blockSize;
    }
    // A page without blocks still gives one part, with the head alone.
    if (start < page.blocks.size() || parts.isEmpty())
        parts.append(pageOf(page, start, page.blocks.size() - start));
    return parts;
}

} // namespace quorvel

#include "core/clipboard/FreshClipboardNumber.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quorvel::FreshClipboardNumber {
namespace {

constexpr qint64 freshnessMilliseconds = 30000;
constexpr qsizetype longestText = 64;

bool isFresh(const QDateTime& at, const QDateTime& now)
{
    const qint64 age = at.msecsTo(now);
    return age >= 0 && age < freshnessMilliseconds;
}

bool isFreshText(const ClipboardEntry& entry, const QDateTime& now)
{
    return entry.kind == ClipboardItemKind::text && isFresh(entry.createdAt, now);
}

} // namespace

std::optional<double> parse(const QString& text)
{
    QString digits = text;
    digits.remove(u',').remove(u'，');
    digits = digits.trimmed();
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    // An infinity or NaN would carry on into the calculation as a plainly wrong answer.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> offered(const std::function<std::optional<QString>()>& readText,
    const ClipboardEntryList& history, const std::optional<QDateTime>& lastCopyBackAt, const QDateTime& now)
{
    const bool copiedBack = lastCopyBackAt && isFresh(*lastCopyBackAt, now);
    const auto freshText = [&now](const ClipboardEntry& entry) { return isFreshText(entry, now); };
    // Every keystroke of a search asks: a recent copy that is no number costs no round trip.
    const auto freshNumber = [&](const ClipboardEntry& entry) {
        // A UTF-16 unit takes at most three UTF-8 bytes: a longer text is decoded for nothing.
        if (!freshText(entry) || entry.content.utf8().size() > 3 * longestText)
            return false;
        const QString content = entry.content.toString();
        return content.size() <= longestText && parse(content);
    };
    if (!copiedBack && std::none_of(history.cbegin(), history.cend(), freshNumber))
        return std::nullopt;
    const std::optional<QString> text = readText();
    if (!text || text->size() > longestText)
        return std::nullopt;
    const bool recorded = std::any_of(history.cbegin(), history.cend(),
        [&](const ClipboardEntry& entry) { return freshText(entry) && entry.content == *text; });
    if (!copiedBack && !recorded)
        return std::nullopt;
    return parse(*text);
}

} // namespace quorvel::FreshClipboardNumber

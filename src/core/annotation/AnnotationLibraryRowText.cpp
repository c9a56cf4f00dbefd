/*
 * Builds the display texts for the library's list: a status line, and a title and a date for an
 * entry. Titles and the empty status are looked up by app language, while dates go through ICU and
 * follow a locale and time zone instead. Only the date formatter is kept between calls.
 */
#include "core/annotation/AnnotationLibraryRowText.h"

#include "core/l10n/L10n.h"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace quorvel::AnnotationLibraryRowText {
namespace {

L10nKey sourceKey(AnnotationLibraryEntry::Source source)
{
    switch (source) {
    case AnnotationLibraryEntry::Source::clipboard:
        return L10nKey::librarySourceClipboard;
    case AnnotationLibraryEntry::Source::imported:
        return L10nKey::librarySourceImported;
    // Leaves the switch for the shared return, so a value outside the enum gets a label too.
    case AnnotationLibraryEntry::Source::capture:
        break;
    }
    return L10nKey::librarySourceCapture;
}

icu::UnicodeString icuText(const QString& text)
{
    // Both sides hold UTF-16, so no conversion is needed; the length counts code units, not
    // characters.
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

std::unique_ptr<icu::DateFormat> makeFormat(const QString& localeName, const QString& timeZoneID)
{
    const icu::Locale locale = localeName.isEmpty()
        ? icu::Locale::getDefault()
        : icu::Locale::createCanonical(localeName.toUtf8().constData());
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, locale));
    // ICU may return no formatter, hence the test. adoptTimeZone takes ownership of the raw
    // pointer, so it must not be deleted here.
    if (format && !timeZoneID.isEmpty())
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icuText(timeZoneID)));
    return format;
}

} // namespace

QString status(qsizetype entryCount, ResolvedAppLanguage language)
{
    if (entryCount == 0)
        return L10n::string(L10nKey::libraryEmpty, language);
    return QString::number(entryCount) + QStringLiteral(" saved · double-click to continue editing");
}

QString title(const AnnotationLibraryEntry& entry, ResolvedAppLanguage language)
{
    // 0x00D7 is the multiplication sign, so a 1920 by 1080 entry ends in "1920×1080".
    return (entry.pinned ? QStringLiteral("📌 ") : QString()) + L10n::string(sourceKey(entry.source), language)
        + QStringLiteral(" · ") + QString::number(entry.imageWidth) + QChar(0x00D7)
        + QString::number(entry.imageHeight);
}

// The shared formatter is built on the first call and keeps the default locale and time zone of
// that moment.
QString detail(const QDateTime& updatedAt, const QString& localeName, const QString& timeZoneID)
{
    // The rows share one formatter for the user's locale; others are made for the call.
    static const std::unique_ptr<icu::DateFormat> userFormat = makeFormat({}, {});
    std::unique_ptr<icu::DateFormat> own;
    const icu::DateFormat* format = userFormat.get();
    if (!localeName.isEmpty() || !timeZoneID.isEmpty()) {
        own = makeFormat(localeName, timeZoneID);
        format = own.get();
    }
    // A formatter that could not be made and an invalid date both give an empty text.
    if (!format || !updatedAt.isValid())
        return {};
    icu::UnicodeString text;
    // UDate counts milliseconds since 1970 in UTC, as Qt's value does, so a cast is enough.
    format->format(static_cast<UDate>(updatedAt.toMSecsSinceEpoch()), text);
    // The buffer need not end in a null, so the length is passed along.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace quorvel::AnnotationLibraryRowText

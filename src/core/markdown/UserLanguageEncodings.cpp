/*
 * Turns language tags into legacy encodings in order of preference. Each tag is split into
 * lower-case subtags; Chinese is decided by its script or region, any other language by looking up
 * the first subtag in a fixed table. The order of the tags, then the order inside a table row,
 * becomes the order of the result, so both carry meaning.
 */
#include "core/markdown/UserLanguageEncodings.h"

#include "core/actions/EnumCases.h"
#include "core/l10n/L10n.h"

#include <QLocale>

#include <array>

namespace quorvel {
namespace {

// Any one of the languages gives all of the encodings, the one to try first in front.
struct LanguageEncodings {
    std::initializer_list<const char*> languages;
    std::initializer_list<const char*> encodings;
};

// Chinese is told apart by script or region below; every other language by its code alone.
const std::array<LanguageEncodings, 14> languageTable { {
    { { "ja" }, { "windows-31j", "EUC-JP" } },
    { { "ko" }, { "windows-949" } },
    { { "ru" }, { "windows-1251", "KOI8-R" } },
    { { "uk", "be" }, { "windows-1251", "KOI8-U" } },
    { { "bg", "mk", "sr" }, { "windows-1251" } },
    { { "pl", "cs", "sk", "hu", "sl", "hr", "bs", "ro", "sq" }, { "ISO-8859-2", "windows-1250" } },
    { { "el" }, { "windows-1253", "ISO-8859-7" } },
    { { "tr", "az" }, { "windows-1254", "ISO-8859-9" } },
    { { "he", "yi" }, { "windows-1255" } },
    { { "ar", "fa", "ur" }, { "windows-1256" } },
    { { "et", "lv", "lt" }, { "windows-1257", "ISO-8859-13" } },
    { { "th" }, { "windows-874" } },
    { { "vi" }, { "windows-1258" } },
    { { "fr", "de", "es", "it", "pt", "nl", "da", "sv", "nb", "nn", "no", "fi", "is", "ca", "eu", "gl", "ga",
          "af", "id", "ms" },
        { "windows-1252" } },
} };

// A Chinese tag names Traditional Chinese by its script, or by a region that writes it.
bool isTraditionalChinese(const QStringList& subtags)
{
    // The first subtag that decides wins, so zh-Hans-HK is Simplified despite its region.
    for (const QString& subtag : subtags.mid(1)) {
        if (subtag == u"hant" || subtag == u"tw" || subtag == u"hk" || subtag == u"mo")
            return true;
        if (subtag == u"hans")
            return false;
    }
    // A bare "zh", or one with another region such as CN or SG, counts as Simplified.
    return false;
}

QList<const char*> encodingsOf(const QString& tag)
{
    // Brings both spellings to one form: "zh_TW" becomes "zh" and "tw", which the lower-case
    // comparisons need.
    const QStringList subtags = tag.toLower().replace(u'_', u'-').split(u'-');
    const QString language = subtags.value(0);
    if (language == u"zh") {
        if (isTraditionalChinese(subtags))
            return { "Big5" };
        return { "GB18030" };
    }
    for (const LanguageEncodings& row : languageTable) {
        for (const char* code : row.languages) {
            if (language == QLatin1StringView(code))
                return QList<const char*>(row.encodings);
        }
    }
    return {};
}

} // namespace

QList<QByteArray> UserLanguageEncodings::of(const QStringList& languageTags)
{
    QList<QByteArray> encodings;
    for (const QString& tag : languageTags) {
        for (const char* encoding : encodingsOf(tag)) {
            // A repeated encoding keeps its first place: "ru" then "uk" gives windows-1251,
            // KOI8-R, KOI8-U.
            if (!encodings.contains(encoding))
                encodings.append(encoding);
        }
    }
    return encodings;
}

QList<QByteArray> UserLanguageEncodings::current()
{
    const QLocale locale;
    // The interface language goes first because earlier tags win; languages the locale repeats add
    // nothing new.
    QStringList tags { storedName(L10n::current()), locale.name() };
    tags += locale.uiLanguages();
    return of(tags);
}

} // namespace quorvel

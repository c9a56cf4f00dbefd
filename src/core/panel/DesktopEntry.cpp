/*
 * Parses the main group of a desktop file into an entry that can tell which name to show and
 * whether to list the application. Escapes in names, the icon and lists are undone while parsing,
 * so later questions work on plain text. Bytes that are not valid UTF-8, hold a null character or
 * lack the main group give no entry; other input gives one, however few keys it has.
 */
#include "core/panel/DesktopEntry.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace quorvel {
namespace {

// A display name longer than this is cut: no real application has one, and a hostile file must
// not put a megabyte into every search.
constexpr qsizetype longestName = 1024;

bool isTrue(QStringView value)
{
    // The text has to match exactly: "True" or "yes" counts as false.
    return value == u"true" || value == u"1";
}

// The escapes of string values: \s \n \t \r \\ (and \; inside lists, kept for the list split).
QString unescaped(QStringView value, bool keepListSeparatorEscape)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value.at(at);
        // A lone backslash at the very end has nothing to escape and stays as it is.
        if (c != u'\\' || at + 1 == value.size()) {
            text.append(c);
            continue;
        }
        const QChar next = value.at(++at);
        switch (next.unicode()) {
        case u's':
            text.append(u' ');
            break;
        case u'n':
            text.append(u'\n');
            break;
        case u't':
            text.append(u'\t');
            break;
        case u'r':
            text.append(u'\r');
            break;
        case u'\\':
            text.append(u'\\');
            break;
        case u';':
            if (keepListSeparatorEscape)
                text.append(u'\\');
            text.append(u';');
            break;
        default:
            // Unknown escapes keep both characters, so "\q" stays "\q".
            text.append(u'\\').append(next);
            break;
        }
    }
    return text;
}

QStringList listValue(QStringView value)
{
    QStringList items;
    QString current;
    // Escaped separators stay marked for the loop below: "a\;b;c" gives "a;b" and "c".
    const QString text = unescaped(value, true);
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == u'\\' && at + 1 < text.size() && text.at(at + 1) == u';') {
            current.append(u';');
            ++at;
        } else if (text.at(at) == u';') {
            items.append(current);
            current.clear();
        } else {
            current.append(text.at(at));
        }
    }
    if (!current.isEmpty())
        items.append(current);
    // Drops empty items: "a;;b;" gives "a" and "b".
    items.removeAll(QString());
    return items;
}

// The locale candidates of the Name[...] lookup, most specific first.
QStringList localeCandidates(const QString& locale)
{
    QString rest = locale;
    QString modifier;
    // Cut from the end: "sr_RS.UTF-8@latin" first loses "@latin", then ".UTF-8", then splits into
    // "sr" and "_RS". The parts keep their signs, so joining them gives "sr_RS@latin", "sr_RS",
    // "sr@latin" and "sr".
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.sliced(at);
        rest.truncate(at);
    }
    if (const qsizetype at = rest.indexOf(u'.'); at >= 0)
        rest.truncate(at);
    QString language = rest;
    QString country;
    if (const qsizetype at = rest.indexOf(u'_'); at >= 0) {
        language = rest.left(at);
        country = rest.sliced(at);
    }
    QStringList candidates;
    if (!country.isEmpty() && !modifier.isEmpty())
        candidates.append(language + country + modifier);
    if (!country.isEmpty())
        candidates.append(language + country);
    if (!modifier.isEmpty())
        candidates.append(language + modifier);
    candidates.append(language);
    candidates.removeAll(QString());
    return candidates;
}

} // namespace

QString DesktopEntry::localizedName(const QString& locale) const
{
    for (const QString& candidate : localeCandidates(locale)) {
        QString localized = localizedNames.value(candidate).trimmed();
        // A blank translation counts as missing, so the next candidate is tried.
        if (!localized.isEmpty())
            return localized;
    }
    return name;
}

bool DesktopEntry::isListedApplication(const QStringList& currentDesktops) const
{
    if (type != u"Application" || !hasExec || noDisplay || hidden || name.trimmed().isEmpty())
        return false;
    const auto onCurrentDesktop = [&](const QStringList& desktops) {
        return std::any_of(currentDesktops.cbegin(), currentDesktops.cend(),
            [&](const QString& desktop) { return desktops.contains(desktop); });
    };
    // An empty OnlyShowIn sets no limit. With no current desktop known, entries with OnlyShowIn
    // are left out and NotShowIn hides nothing.
    if (!onlyShowIn.isEmpty() && !onCurrentDesktop(onlyShowIn))
        return false;
    return !onCurrentDesktop(notShowIn);
}

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& bytes)
{
    // Stateless, so a character cut off at the end of the bytes is an error, not a wait for more
    // input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0)))
        return std::nullopt;

    DesktopEntry entry;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    // Holds views into text, which has to stay alive and unchanged during the loop.
    QSet<QStringView> seenKeys;
    for (const QStringView rawLine : QStringView(text).tokenize(u'\n')) {
        // Trimming also takes the carriage return off lines that end in CRLF.
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Another group's header ends the main group, so a Name further down does not replace the
        // application's.
        if (line.startsWith(u'[')) {
            // Only the first [Desktop Entry] group counts; a repeated one is ignored.
            inMainGroup = !sawMainGroup && line == u"[Desktop Entry]";
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without "=" and lines with nothing before it.
        if (!inMainGroup || equals <= 0)
            continue;
        const QStringView key = line.left(equals).trimmed();
        const QStringView value = line.sliced(equals + 1).trimmed();
        // The first of several equal keys wins.
        if (seenKeys.contains(key))
            continue;
        seenKeys.insert(key);
        // For a translated name the locale is cut out of the key: "Name[zh_CN]" loses 5 characters
        // in front and 1 behind, which leaves "zh_CN".
        if (key == u"Type")
            entry.type = value.toString();
        else if (key == u"Name")
            entry.name = unescaped(value, false).left(longestName);
        else if (key.startsWith(u"Name[") && key.endsWith(u']'))
            entry.localizedNames.insert(
                key.sliced(5).chopped(1).toString(), unescaped(value, false).left(longestName));
        else if (key == u"Icon")
            entry.icon = unescaped(value, false);
        else if (key == u"Exec")
            entry.hasExec = !value.isEmpty();
        else if (key == u"NoDisplay")
            entry.noDisplay = isTrue(value);
        else if (key == u"Hidden")
            entry.hidden = isTrue(value);
        else if (key == u"OnlyShowIn")
            entry.onlyShowIn = listValue(value);
        else if (key == u"NotShowIn")
            entry.notShowIn = listValue(value);
    }
    // No entry lets the catalogue use a later folder's copy, whereas an empty main group still
    // gives an entry and so claims the id.
    if (!sawMainGroup)
        return std::nullopt;
    return entry;
}

} // namespace quorvel

/*
 * Finds a display name in the text of a mail by trying one kind of evidence after another and
 * stopping at the first that yields a name. extractName sets that order. Bracketed titles, phrase
 * captures and the first line pass through cleanName and then isValidName, and the first line must
 * also not read like a sentence; a domain or brand is returned as found. The word lists and
 * compiled patterns are function-local statics, built on first use and only read afterwards.
 */
#include "core/expiry/ExpiryEmailParser.h"
#include "core/expiry/ExpiryEmailText.h"
#include "core/expiry/IcuRegex.h"

#include <QSet>

#include <utility>
#include <vector>

namespace quorvel::ExpiryEmailParser {
namespace {

// Longest name a first line may give; bracketed titles and phrases may reach the general limit.
constexpr qsizetype maxFirstLineNameLength = 20;
// Both limits are inclusive and count graphemes of the cleaned name, not UTF-16 units.
constexpr qsizetype minNameLength = 2;
constexpr qsizetype maxNameLength = 24;

// Pairs of search keyword and name to show. Keywords must be lower case because brandNamed looks
// for them in lower-cased text; several may lead to one name, as "google one" and "google drive"
// do.
const std::vector<std::pair<QString, QString>>& knownBrandNames()
{
    static const std::vector<std::pair<QString, QString>> brands = {
        { u"netflix"_qs, u"Netflix"_qs },
        { u"spotify"_qs, u"Spotify"_qs },
        { u"disney"_qs, u"Disney+"_qs },
        { u"youtube"_qs, u"YouTube"_qs },
        { u"爱奇艺"_qs, u"爱奇艺"_qs },
        { u"腾讯视频"_qs, u"腾讯视频"_qs },
        { u"优酷"_qs, u"优酷"_qs },
        { u"哔哩哔哩"_qs, u"哔哩哔哩"_qs },
        { u"bilibili"_qs, u"哔哩哔哩"_qs },
        { u"芒果tv"_qs, u"芒果TV"_qs },
        { u"icloud"_qs, u"iCloud"_qs },
        { u"dropbox"_qs, u"Dropbox"_qs },
        { u"onedrive"_qs, u"OneDrive"_qs },
        { u"google one"_qs, u"Google One"_qs },
        { u"google drive"_qs, u"Google One"_qs },
        { u"百度网盘"_qs, u"百度网盘"_qs },
        { u"阿里云盘"_qs, u"阿里云盘"_qs },
        { u"digitalocean"_qs, u"DigitalOcean"_qs },
        { u"vultr"_qs, u"Vultr"_qs },
        { u"linode"_qs, u"Linode"_qs },
        { u"namecheap"_qs, u"Namecheap"_qs },
        { u"godaddy"_qs, u"GoDaddy"_qs },
        { u"porkbun"_qs, u"Porkbun"_qs },
        { u"腾讯云"_qs, u"腾讯云"_qs },
        { u"阿里云"_qs, u"阿里云"_qs },
        { u"aliyun"_qs, u"阿里云"_qs },
        { u"applecare"_qs, u"AppleCare"_qs },
        { u"github"_qs, u"GitHub"_qs },
        { u"notion"_qs, u"Notion"_qs },
        { u"adobe"_qs, u"Adobe"_qs },
    };
    return brands;
}

struct NamePatterns {
    // One to three dotted parts may follow the first label, so "domain: shop.example.co.uk" is
    // captured whole.
    IcuRegex domain {
        u"(?i)(?:域名|domain)\\s*[:：]?\\s*([a-z0-9][a-z0-9\\-]{0,40}(?:\\.[a-z]{2,}){1,3})"_qs
    };
    IcuRegex bracket { u"[【\\[]\\s*([^】\\]\\n]{2,24}?)\\s*[】\\]]"_qs };
    std::vector<IcuRegex> phrases;
    // Needed beside hanOrLatinLetter: "2025年1月31日" would pass that check, since 年, 月 and 日 are Han
    // characters.
    IcuRegex onlyDateCharacters { u"^[\\d\\s\\-/年月日.:,]+$"_qs };
    IcuRegex hanOrLatinLetter { u"[\\p{Han}A-Za-z]"_qs };
    IcuRegex fourDigits { u"\\d{4}"_qs };

    NamePatterns()
    {
        // The lazy quantifier ends the name at the earliest closing word: "您的Foo大会员" gives "Foo",
        // not "Foo大". Unlike the sets in the English patterns, this one has no space.
        const QString word = u"([\\p{Han}A-Za-z0-9\\+\\.\\-·&]{2,20}?)"_qs;
        phrases.emplace_back(u"(?:感谢您?(?:订阅|开通|购买)|欢迎订阅|您(?:成功)?(?:订阅|开通|购买)了?)\\s*"_qs
            + word + u"(?:会员|服务|订阅|套餐|[,，。!！]|$)"_qs);
        phrases.emplace_back(
            u"(?:您的|您购买的|您订阅的)\\s*"_qs + word + u"\\s*(?:大会员|会员|服务|订阅|套餐)"_qs);
        phrases.emplace_back(u"尊敬的\\s*"_qs + word + u"\\s*用户"_qs);
        phrases.emplace_back(
            u"(?:Thank you for subscribing to|Receipt from|Invoice from|Welcome to|Your receipt for)\\s+"
            "([A-Za-z0-9][A-Za-z0-9\\+\\.\\-& ]{1,22}?)(?:[.,!\\n]|$| subscription| membership| plan)"_qs);
        phrases.emplace_back(
            u"(?:Your|your)\\s+([A-Z][A-Za-z0-9\\+\\.\\-& ]{1,22}?)\\s+"
            "(?:subscription|membership|plan|account|invoice|receipt|renews|is |will |has )"_qs);
        // This pattern and the next need no opening words, so they must stay behind the others.
        // Tried first, this one would start at the leftmost character that fits and take
        // "感谢您订阅Foo" out of "感谢您订阅Foo会员", where the first pattern takes "Foo".
        phrases.emplace_back(
            u"([\\p{Han}A-Za-z0-9\\+\\.\\-·&]{2,18}?)\\s*(?:黄金VIP|白金VIP|超级会员|大会员|会员|套餐)"_qs);
        phrases.emplace_back(u"([A-Z][A-Za-z0-9\\+\\.\\-& ]{1,20}?)\\s+(?:subscription|membership|plan)"_qs);
    }
};

const NamePatterns& namePatterns()
{
    static const NamePatterns compiled;
    return compiled;
}

// Compared with the whole lower-cased name, so entries must be lower case, and a longer name that
// merely contains one is still accepted.
const QSet<QString>& nameStopwords()
{
    static const QSet<QString> stopwords = {
        u"您好"_qs,
        u"你好"_qs,
        u"尊敬的"_qs,
        u"尊敬的用户"_qs,
        u"亲爱的"_qs,
        u"亲爱的用户"_qs,
        u"您的账户"_qs,
        u"通知"_qs,
        u"提醒"_qs,
        u"账单"_qs,
        u"发票"_qs,
        u"收据"_qs,
        u"订单"_qs,
        u"续费提醒"_qs,
        u"到期提醒"_qs,
        u"本次"_qs,
        u"开通"_qs,
        u"续费"_qs,
        u"购买"_qs,
        u"该"_qs,
        u"姓名"_qs,
        u"您的姓名"_qs,
        u"名字"_qs,
        u"订阅信息"_qs,
        u"会员信息"_qs,
        u"hi"_qs,
        u"hello"_qs,
        u"hey"_qs,
        u"dear"_qs,
        u"dear customer"_qs,
        u"dear user"_qs,
        u"notice"_qs,
        u"reminder"_qs,
        u"receipt"_qs,
        u"invoice"_qs,
        u"statement"_qs,
        u"order"_qs,
        u"hello there"_qs,
        u"your account"_qs,
    };
    return stopwords;
}

// Searched for anywhere in the lower-cased line, so stems suffice: "renew" also covers "renewal".
// The space in "hi " keeps a name like "Hive" from matching.
const QStringList& sentenceMarkers()
{
    static const QStringList markers = {
        u"即将"_qs,
        u"将于"_qs,
        u"到期"_qs,
        u"过期"_qs,
        u"续费"_qs,
        u"已"_qs,
        u"成功"_qs,
        u"通知"_qs,
        u"提醒"_qs,
        u"请"_qs,
        u"尊敬"_qs,
        u"您好"_qs,
        u"账户"_qs,
        u"reminder"_qs,
        u"notice"_qs,
        u"expire"_qs,
        u"renew"_qs,
        u"thank"_qs,
        u"dear"_qs,
        u"hi "_qs,
        u"hello"_qs,
        u"from:"_qs,
        u"subject"_qs,
    };
    return markers;
}

// A set of single characters, not words: endings such as 用户 and 账户 fall away one character at a
// time.
bool isNameTrimCharacter(QChar c)
{
    static const QString characters = u" 　,，。.!！:：;；、-的用户账"_qs;
    return characters.contains(c);
}

// Drops leading courtesy words, then trims both ends: "您的腾讯云账户" loses 您的, then 户 and 账, leaving
// "腾讯云". The result may be empty, so callers check it with isValidName.
QString cleanName(const QString& raw)
{
    // 您 must come after the longer forms that begin with it, or "您购买的Foo" would keep 购买的. Matching
    // is case-sensitive, hence the paired English entries, whose trailing space leaves "Theta"
    // whole.
    static const QStringList namePrefixes = { u"尊敬的"_qs, u"亲爱的"_qs, u"您购买的"_qs, u"您订阅的"_qs,
        u"您的"_qs, u"您"_qs, u"the "_qs, u"The "_qs, u"your "_qs, u"Your "_qs };
    QStringView name = QStringView(raw).trimmed();
    // The list is walked once without stopping at a hit, so a prefix uncovered by an earlier one
    // is removed too if it stands later in the list.
    for (const QString& prefix : namePrefixes) {
        if (name.startsWith(prefix))
            name = ExpiryEmailText::trimmedSpaces(name.sliced(prefix.size()));
    }
    while (!name.isEmpty() && isNameTrimCharacter(name.front()))
        name = name.sliced(1);
    while (!name.isEmpty() && isNameTrimCharacter(name.back()))
        name.chop(1);
    return name.toString();
}

bool isValidName(const QString& candidate)
{
    const QString name = candidate.trimmed();
    const qsizetype length = ExpiryEmailText::graphemeCount(name);
    return length >= minNameLength && length <= maxNameLength && !nameStopwords().contains(name.toLower())
        && !namePatterns().onlyDateCharacters.matchesAnywhere(name)
        && namePatterns().hanOrLatinLetter.matchesAnywhere(name);
}

// Used for the first line only, where no surrounding pattern vouches for the text. Four digits in
// a row, such as a year, count as a sentence too.
bool looksLikeSentence(const QString& text)
{
    const QString lowered = text.toLower();
    for (const QString& marker : sentenceMarkers()) {
        if (lowered.contains(marker))
            return true;
    }
    return namePatterns().fourDigits.matchesAnywhere(text);
}

std::optional<QString> validCleaned(QStringView raw)
{
    QString name = cleanName(raw.toString());
    if (!isValidName(name))
        return std::nullopt;
    return name;
}

// List order decides, not position in the text: a mail that mentions GitHub first and Spotify
// later gives "Spotify".
std::optional<QString> brandNamed(const QString& text)
{
    const QString lowered = text.toLower();
    for (const auto& [keyword, name] : knownBrandNames()) {
        if (lowered.contains(keyword))
            return name;
    }
    return std::nullopt;
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// The first line that isn't blank settles the result. "Hi Anna," is cleaned to "Hi Anna", contains
// the marker "hi ", and so gives no name.
std::optional<QString> firstLineName(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        const QStringView line = ExpiryEmailText::trimmedSpaces(text.sliced(start, end - start));
        if (!line.isEmpty()) {
            const QString name = cleanName(line.toString());
            if (isValidName(name) && ExpiryEmailText::graphemeCount(name) <= maxFirstLineNameLength
                && !looksLikeSentence(name))
                return name;
            return std::nullopt; // later lines are never tried
        }
        // Steps over one break character; the empty line this finds inside "\r\n" is skipped as
        // blank.
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> extractName(const QString& input, const std::optional<QString>& knownBrand)
{
    const QString text = ExpiryEmailText::bounded(input, maxInputLength);
    const NamePatterns& compiled = namePatterns();
    if (const std::optional<IcuRegex::Match> domain = compiled.domain.firstMatch(text))
        return domain->group(1, text).toString();
    // Only the first bracketed title is tried. One that fails the checks, such as "【通知】", doesn't
    // end the search but leaves it to the brands and phrases.
    if (const std::optional<IcuRegex::Match> bracket = compiled.bracket.firstMatch(text)) {
        if (std::optional<QString> name = validCleaned(bracket->group(1, text)))
            return name;
    }
    if (knownBrand)
        return knownBrand;
    if (std::optional<QString> brand = brandNamed(text))
        return brand;
    // Each pattern offers just its first match; if that is no valid name, the next pattern is
    // tried rather than a later match of the same one.
    for (const IcuRegex& phrase : compiled.phrases) {
        if (const std::optional<IcuRegex::Match> match = phrase.firstMatch(text)) {
            if (std::optional<QString> name = validCleaned(match->group(1, text)))
                return name;
        }
    }
    return firstLineName(text);
}

} // namespace quorvel::ExpiryEmailParser

/*
 * Guesses from the words of a mail what kind of item it is about and, where a known service is
 * named, its brand. The text is cut to maxInputLength, lowered once and held against an ordered
 * table of rules. The first rule with a keyword in the text decides, so the order of the rules
 * matters, while the position and number of the hits in the text do not.
 */
#include "core/expiry/ExpiryEmailParser.h"
#include "core/expiry/ExpiryEmailText.h"

#include <vector>

namespace quorvel::ExpiryEmailParser {
namespace {

// One keyword in the text is enough for the rule to apply. The brand is empty for words that name
// a kind of thing but no service.
struct CategoryRule {
    std::vector<QString> keywords; // lower case; a trailing space is part of the keyword
    ExpiryCategory category;
    std::optional<QString> brand;
};

// Tried in order: earlier rules settle overlaps ("阿里云盘" is cloud storage although it
// contains "阿里云"; "大会员" is 哔哩哔哩's streaming, not a membership).
const std::vector<CategoryRule>& categoryRules()
{
    using C = ExpiryCategory;
    // The trailing space keeps "max " out of "maximum" and "pro " out of "product"; it also means
    // that the word does not count at the very end of the text or before a full stop. The general
    // 阿里云 rule stands after those for domains and servers, so "阿里云域名" is a domain without a brand.
    static const std::vector<CategoryRule> rules = {
        { { u"netflix"_qs }, C::streaming, u"Netflix"_qs },
        { { u"spotify"_qs }, C::streaming, u"Spotify"_qs },
        { { u"disney"_qs }, C::streaming, u"Disney+"_qs },
        { { u"youtube premium"_qs, u"youtube"_qs }, C::streaming, u"YouTube"_qs },
        { { u"hbo"_qs, u"max "_qs }, C::streaming, u"Max"_qs },
        { { u"爱奇艺"_qs }, C::streaming, u"爱奇艺"_qs },
        { { u"腾讯视频"_qs }, C::streaming, u"腾讯视频"_qs },
        { { u"优酷"_qs }, C::streaming, u"优酷"_qs },
        { { u"哔哩哔哩"_qs, u"bilibili"_qs, u"b站"_qs, u"大会员"_qs }, C::streaming, u"哔哩哔哩"_qs },
        { { u"芒果tv"_qs }, C::streaming, u"芒果TV"_qs },
        { { u"streaming"_qs, u"流媒体"_qs }, C::streaming, std::nullopt },
        { { u"icloud"_qs }, C::cloudStorage, u"iCloud"_qs },
        { { u"dropbox"_qs }, C::cloudStorage, u"Dropbox"_qs },
        { { u"onedrive"_qs }, C::cloudStorage, u"OneDrive"_qs },
        { { u"google one"_qs, u"google drive"_qs }, C::cloudStorage, u"Google One"_qs },
        { { u"百度网盘"_qs }, C::cloudStorage, u"百度网盘"_qs },
        { { u"阿里云盘"_qs }, C::cloudStorage, u"阿里云盘"_qs },
        { { u"对象存储"_qs, u"oss"_qs, u"网盘"_qs, u"云存储"_qs, u"存储空间"_qs, u"存储容量"_qs,
              u"cloud storage"_qs },
            C::cloudStorage, std::nullopt },
        { { u"namecheap"_qs }, C::domain, u"Namecheap"_qs },
        { { u"godaddy"_qs }, C::domain, u"GoDaddy"_qs },
        { { u"porkbun"_qs }, C::domain, u"Porkbun"_qs },
        { { u"域名"_qs, u"domain"_qs }, C::domain, std::nullopt },
        { { u"digitalocean"_qs, u"droplet"_qs }, C::server, u"DigitalOcean"_qs },
        { { u"vultr"_qs }, C::server, u"Vultr"_qs },
        { { u"linode"_qs }, C::server, u"Linode"_qs },
        { { u"ecs"_qs, u"cvm"_qs, u"轻量应用服务器"_qs, u"lighthouse"_qs, u"云服务器"_qs, u"服务器"_qs,
              u"vps"_qs, u"server"_qs },
            C::server, std::nullopt },
        { { u"护照"_qs, u"passport"_qs }, C::document, std::nullopt },
        { { u"签证"_qs, u"visa "_qs }, C::document, std::nullopt },
        { { u"身份证"_qs, u"驾照"_qs, u"driver license"_qs, u"证件"_qs }, C::document, std::nullopt },
        { { u"applecare"_qs, u"保修"_qs, u"warranty"_qs }, C::warranty, std::nullopt },
        { { u"阿里云"_qs, u"aliyun"_qs }, C::server, u"阿里云"_qs },
        { { u"腾讯云"_qs }, C::server, u"腾讯云"_qs },
        { { u"会员"_qs, u"membership"_qs, u"订阅"_qs, u"subscription"_qs, u"premium"_qs, u"plus"_qs,
              u"pro "_qs, u"vip"_qs },
            C::membership, std::nullopt },
    };
    return rules;
}

} // namespace

// Category and brand come from the same rule and are not combined across rules: "Netflix plus" is
// streaming with the brand Netflix, as that rule stands before the membership words. Without a hit
// the result is empty, not ExpiryCategory::other.
std::optional<Hit> classify(const QString& input)
{
    const QString text = ExpiryEmailText::bounded(input, maxInputLength).toLower();
    for (const CategoryRule& rule : categoryRules()) {
        for (const QString& keyword : rule.keywords) {
            // The comparison is case-sensitive on lowered text, so a capital letter in a keyword
            // would stop it from matching; the brand keeps its own spelling, as in "芒果tv" and
            // "芒果TV".
            if (text.contains(keyword))
                return Hit { rule.category, rule.brand };
        }
    }
    return std::nullopt;
}

} // namespace quorvel::ExpiryEmailParser

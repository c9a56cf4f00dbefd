/*
 * Checks which language a text is taken to be in and where it is translated to, running one table
 * through both the full pair and the target-only call.
 */
#include "core/execution/TranslationTargetResolver.h"

#include <gtest/gtest.h>

using namespace quorvel;
using TranslationTargetResolver::LanguagePair;

TEST(TranslationTargetResolverTest, ChineseGoesToEnglishEverythingElseToChinese)
{
    // Text without letters leaves the source unset but still gets a target, zh-Hans. Both Chinese
    // scripts go to en, and a Latin word inside a Chinese sentence does not change that.
    const struct {
        QString text;
        LanguagePair expected;
    } rows[] = {
        { QString(), { std::nullopt, "zh-Hans" } },
        { QStringLiteral("  \n 123 !? "), { std::nullopt, "zh-Hans" } },
        { QStringLiteral("这是一个简单的中文句子，我们需要翻译它。"), { QStringLiteral("zh-Hans"), "en" } },
        { QStringLiteral("這是一個繁體中文的句子，我們需要翻譯它。"), { QStringLiteral("zh-Hant"), "en" } },
        { QStringLiteral("これは日本語の文章です。"), { QStringLiteral("ja"), "zh-Hans" } },
        { QStringLiteral("Je pense que le chat est dans la maison et il dort."),
            { QStringLiteral("fr"), "zh-Hans" } },
        { QStringLiteral("The weather is nice and it is warm today."), { QStringLiteral("en"), "zh-Hans" } },
        { QStringLiteral("Привет, как у тебя дела?"), { QStringLiteral("ru"), "zh-Hans" } },
        { QStringLiteral("안녕하세요 반갑습니다"), { QStringLiteral("ko"), "zh-Hans" } },
        { QStringLiteral("请打开 settings 页面"), { QStringLiteral("zh-Hans"), "en" } },
        // Only the first 512 characters count.
        { QStringLiteral("a").repeated(512) + QStringLiteral("中").repeated(5000),
            { QStringLiteral("en"), "zh-Hans" } },
    };
    for (const auto& row : rows) {
        // Cut to 40 characters because one row is 5512 long.
        EXPECT_EQ(TranslationTargetResolver::resolve(row.text), row.expected)
            << row.text.left(40).toStdString();
        // The shortcut must agree with the pair for each row.
        EXPECT_EQ(
            TranslationTargetResolver::targetLanguageIdentifier(row.text), row.expected.targetIdentifier);
    }
}

/*
 * Pins down the exact wording of the annotation list: the status line for a number of entries, the
 * title of an entry and its date line, in English and Simplified Chinese. The titles run as one
 * parameterized test over a table of cases, while the status and date tests call the formatter
 * directly.
 */
#include "core/annotation/AnnotationLibraryRowText.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Source = AnnotationLibraryEntry::Source;

namespace {

// The dates keep their defaults, as the titles checked here show only pin, source and size.
AnnotationLibraryEntry entry(Source source, bool pinned, qint64 width, qint64 height)
{
    AnnotationLibraryEntry e;
    e.id = AnnotationLibraryEntry::newID();
    e.source = source;
    e.pinned = pinned;
    e.imageWidth = width;
    e.imageHeight = height;
    return e;
}

TEST(AnnotationLibraryRowText, StatusCountsInEnglishOrHintsWhenEmpty)
{
    // A count above zero gives the English sentence even when Chinese is asked for; only the hint
    // for an empty list follows the language.
    EXPECT_EQ(AnnotationLibraryRowText::status(3, ResolvedAppLanguage::simplifiedChinese),
        QStringLiteral("3 saved · double-click to continue editing"));
    EXPECT_EQ(AnnotationLibraryRowText::status(0, ResolvedAppLanguage::english),
        QStringLiteral("Annotated screenshots appear here after you Copy or Save from the editor."));
    EXPECT_EQ(AnnotationLibraryRowText::status(0, ResolvedAppLanguage::simplifiedChinese),
        QStringLiteral("在标注器里复制或保存后，标注记录会出现在这里。"));
}

struct TitleCase {
    const char* name;
    AnnotationLibraryEntry entry;
    ResolvedAppLanguage language;
    QString title;
};

class AnnotationLibraryRowTitle : public ::testing::TestWithParam<TitleCase> { };

TEST_P(AnnotationLibraryRowTitle, ShowsPinSourceAndSize)
{
    EXPECT_EQ(AnnotationLibraryRowText::title(GetParam().entry, GetParam().language), GetParam().title);
}

// The closing lambda names each case after its `name`. GoogleTest takes only letters, digits and
// underscores there, and the names must differ within the suite.
INSTANTIATE_TEST_SUITE_P(Entries, AnnotationLibraryRowTitle,
    ::testing::Values(TitleCase { "pinnedCapture", entry(Source::capture, true, 1280, 720),
                          ResolvedAppLanguage::english, QStringLiteral("📌 Capture · 1280×720") },
        TitleCase { "clipboard", entry(Source::clipboard, false, 800, 600), ResolvedAppLanguage::english,
            QStringLiteral("Clipboard · 800×600") },
        TitleCase { "clipboardChinese", entry(Source::clipboard, false, 800, 600),
            ResolvedAppLanguage::simplifiedChinese, QStringLiteral("剪贴板 · 800×600") },
        TitleCase { "importedChinese", entry(Source::imported, true, 1, 1),
            ResolvedAppLanguage::simplifiedChinese, QStringLiteral("📌 导入 · 1×1") }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnnotationLibraryRowText, DetailIsTheMediumDateAndShortTimeOfTheLocale)
{
    // 15:04 UTC reads 3:04 PM in the first check and 23:04 in Shanghai, eight hours ahead. The 30
    // seconds are not shown.
    const QDateTime saved(QDate(2026, 1, 5), QTime(15, 4, 30), Qt::UTC);
    const QString english
        = AnnotationLibraryRowText::detail(saved, QStringLiteral("en_US"), QStringLiteral("UTC"));
    // ICU puts a narrow no-break space before the day period.
    EXPECT_EQ(
        QString(english).replace(QChar(0x202F), QLatin1Char(' ')), QStringLiteral("Jan 5, 2026, 3:04 PM"));
    EXPECT_EQ(
        AnnotationLibraryRowText::detail(saved, QStringLiteral("zh_CN"), QStringLiteral("Asia/Shanghai")),
        QStringLiteral("2026年1月5日 23:04"));
    // An invalid date gives empty text.
    EXPECT_TRUE(AnnotationLibraryRowText::detail(QDateTime()).isEmpty());
}

} // namespace

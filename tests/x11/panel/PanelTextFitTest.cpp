/*
 * Opens the panel once in English and once in Chinese and measures its labels, first in the grid
 * and then in search mode. labelFaults() returns a description of each fault instead of failing
 * itself, so the test compares with an empty list and a failure prints the labels concerned.
 */
#include "app/panel/PanelWindowView.h"
#include "core/l10n/L10n.h"
#include "x11/kit/ComposedPanel.h"
#include "x11/kit/Wait.h"

#include <QFontDatabase>
#include <QLabel>
#include <QRawFont>
#include <QTextDocument>
#include <gtest/gtest.h>

// The panel's labels as the desktop's fonts lay them out, in both languages and both modes:
// no text is cut off by its label, and Chinese text is drawn with a font that has its glyphs.
using namespace quorvel;
using namespace x11kit;

namespace {

// Takes in the ideographs up to U+9FFF, such as U+4E2D, but not the fullwidth comma U+FF0C or
// ideographs beyond the 16-bit range.
bool isCJK(char32_t character)
{
    return character >= 0x2E80 && character <= 0x9FFF;
}

// What is wrong with the visible one-line labels of `window`, one line each; empty when nothing is.
QStringList labelFaults(const QWidget& window)
{
    QStringList faults;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QString text = label->text();
        // Wrapped text may exceed the width of one line, and for rich text the measured width
        // would include the tags.
        if (!label->isVisibleTo(&window) || text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text))
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(text);
        if (needed > label->contentsRect().width())
            faults.append(QStringLiteral("\"%1\" needs %2 px, has %3")
                              .arg(text)
                              .arg(needed)
                              .arg(label->contentsRect().width()));
        const QRawFont chinese = QRawFont::fromFont(label->font(), QFontDatabase::SimplifiedChinese);
        for (const char32_t character : text.toUcs4()) {
            if (isCJK(character) && !chinese.supportsCharacter(character)) {
                faults.append(QStringLiteral("\"%1\": %2 has no glyph for U+%3")
                                  .arg(text, chinese.familyName(), QString::number(character, 16).toUpper()));
                // One missing glyph is enough; the rest of the label would repeat the fault.
                break;
            }
        }
    }
    return faults;
}

} // namespace

TEST(PanelTextFit, EveryLabelFitsItsTextInBothLanguagesAndBothModes)
{
    const struct {
        ResolvedAppLanguage language;
        bool hasChinese;
    } languages[]
        = { { ResolvedAppLanguage::english, false }, { ResolvedAppLanguage::simplifiedChinese, true } };
    for (const auto& row : languages) {
        // Set before the panel is built, so its labels get their text in this language.
        L10n::setCurrent(row.language);
        ComposedPanel f;
        ASSERT_TRUE(f.showActive());
        const QWidget& window = f.panel().view();
        // Without this a Chinese run whose labels had stayed English would pass the glyph check
        // with nothing to check.
        bool sawChinese = false;
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            for (const char32_t character : label->text().toUcs4())
                sawChinese = sawChinese || (label->isVisibleTo(&window) && isCJK(character));
        }
        EXPECT_EQ(sawChinese, row.hasChinese) << int(row.language);
        EXPECT_EQ(labelFaults(window), QStringList()) << "grid, language " << int(row.language);
        f.panel().enterSearchMode(QStringLiteral("a"));
        ASSERT_TRUE(waitFor([&] { return f.panel().isSearchFieldEditing(); }));
        EXPECT_EQ(labelFaults(window), QStringList()) << "search, language " << int(row.language);
        f.panel().dismissPanel();
    }
    // The current language outlives the panels, so tests that run later in this process find
    // English again.
    L10n::setCurrent(ResolvedAppLanguage::english);
}

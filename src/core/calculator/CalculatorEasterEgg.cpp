/*
 * Recognises one fixed question by peeling optional words off a line until 谁最 and a listed
 * compliment remain. parse first builds a copy without white space and trailing marks, then
 * narrows a view of that copy through the word lists, so the peeled words still appear in the
 * returned question. A line that leaves anything else over gives nothing.
 */
#include "core/calculator/CalculatorEasterEgg.h"

#include <algorithm>

namespace quorvel {

const QStringList CalculatorEasterEgg::scenePrefixes = { u"世界上"_qs, u"全世界"_qs, u"宇宙里"_qs };
const QStringList CalculatorEasterEgg::conversationalPrefixes = { u"到底"_qs };
const QStringList CalculatorEasterEgg::conversationalSuffixes = { u"啊"_qs, u"呀"_qs, u"呢"_qs };
const QSet<QString> CalculatorEasterEgg::compliments = {
    u"帅"_qs,
    u"帅气"_qs,
    u"美"_qs,
    u"美丽"_qs,
    u"漂亮"_qs,
    u"好看"_qs,
    u"牛"_qs,
    u"厉害"_qs,
    u"聪明"_qs,
    u"酷"_qs,
    u"可爱"_qs,
    u"优秀"_qs,
    u"靠谱"_qs,
    u"有魅力"_qs,
};
const QSet<QChar> CalculatorEasterEgg::trailingPunctuation = { u'?', u'？', u'!', u'！', u'.', u'。' };

namespace {

// Drops at most one entry, the first in list order that fits, and leaves the text alone when none
// does.
void removeFirstPrefix(QStringView& text, const QStringList& prefixes)
{
    for (const QString& prefix : prefixes) {
        if (text.startsWith(prefix)) {
            text = text.sliced(prefix.size());
            return;
        }
    }
}

void removeFirstSuffix(QStringView& text, const QStringList& suffixes)
{
    for (const QString& suffix : suffixes) {
        if (text.endsWith(suffix)) {
            text.chop(suffix.size());
            return;
        }
    }
}

} // namespace

std::optional<CalculatorResult> CalculatorEasterEgg::parse(const QString& text)
{
    const QStringView superlative = u"谁最";
    if (!text.contains(superlative.front()))
        return std::nullopt; // spares copying lines that cannot be the question
    QString display(text.size(), Qt::Uninitialized);
    const auto kept
        = std::remove_copy_if(text.begin(), text.end(), display.begin(), [](QChar c) { return c.isSpace(); });
    display.truncate(kept - display.begin());
    // Repeated marks go too: "谁最帅？！" loses both.
    while (!display.isEmpty() && trailingPunctuation.contains(display.back()))
        display.chop(1);
    if (display.isEmpty())
        return std::nullopt;

    QStringView question = display;
    // Scene before 到底 is the accepted order: "世界上到底谁最帅啊" shrinks to "谁最帅", while "到底世界上谁最帅" keeps
    // 世界上 in front and is refused.
    removeFirstPrefix(question, scenePrefixes);
    removeFirstPrefix(question, conversationalPrefixes);
    removeFirstSuffix(question, conversationalSuffixes);

    if (!question.startsWith(superlative)
        || !compliments.contains(question.sliced(superlative.size()).toString()))
        return std::nullopt;
    return CalculatorResult { display, u"你"_qs, std::nullopt, CalculatorResult::Kind::easterEgg };
}

} // namespace quorvel

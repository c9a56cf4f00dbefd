/*
 * Guesses the main language of a text by counting its letters per script and weighing the counts
 * against each other. One pass over the text sorts letters into Han, kana and the table's scripts,
 * and gathers the Han characters and the Latin words on the side. Those two collections then
 * settle what a script alone cannot: Traditional or Simplified Chinese, and which Latin-script
 * language. The lookup tools are built on first use and kept, the transliterator per thread and
 * the word table for the whole process.
 */
#include "core/execution/DominantLanguage.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <QHash>
#include <QSet>

#include <array>
#include <memory>

namespace quorvel::DominantLanguage {
namespace {

// Ties a script to the language it stands for. A null language means the script alone does not
// decide, and latinLanguage is asked instead.
struct ScriptLanguage {
    UScriptCode script;
    const char* language;
};

// Scripts used by one main language each. A letter of an alphabet carries less than a Han
// character or a Hangul syllable, so alphabets count a quarter per letter.
constexpr std::array<ScriptLanguage, 10> alphabetLanguages { {
    { USCRIPT_LATIN, nullptr },
    { USCRIPT_CYRILLIC, "ru" },
    { USCRIPT_GREEK, "el" },
    { USCRIPT_ARABIC, "ar" },
    { USCRIPT_HEBREW, "he" },
    { USCRIPT_THAI, "th" },
    { USCRIPT_DEVANAGARI, "hi" },
    { USCRIPT_ARMENIAN, "hy" },
    { USCRIPT_GEORGIAN, "ka" },
    { USCRIPT_HANGUL, "ko" },
} };

// Creating a transliterator loads its rules; one per thread is reused.
icu::Transliterator* traditionalToSimplified()
{
    // A failed creation is kept as null too, so it is not tried again on this thread. The thread
    // keeps ownership; callers only borrow the pointer.
    thread_local const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> created(
            icu::Transliterator::createInstance("Traditional-Simplified", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    return transliterator.get();
}

// Converts the characters to Simplified and looks for a difference: "漢字" turns into "汉字", so it is
// Traditional. Without a transliterator the answer is false, and identify then reports "zh-Hans".
bool hasTraditionalOnlyCharacters(const QString& han)
{
    icu::Transliterator* transliterator = traditionalToSimplified();
    if (!transliterator || han.isEmpty())
        return false;
    icu::UnicodeString text(reinterpret_cast<const char16_t*>(han.utf16()), int32_t(han.size()));
    // transliterate changes its argument in place, so a copy is needed for the comparison.
    const icu::UnicodeString original = text;
    transliterator->transliterate(text);
    return text != original;
}

// Each known word gives one vote to its language. "que" is in the French, Spanish and Portuguese
// lists but votes for French, the first of them.
const char* latinLanguage(QStringView text)
{
    static const QHash<QString, const char*> commonWords = [] {
        const struct {
            const char* language;
            const char* words;
        } lists[] = {
            { "en", "the and of to is in that it you for was with are this have not be on" },
            { "fr", "le la les de des et est un une que qui dans pour pas sur du au ce il je vous nous" },
            { "de", "der die das und ist nicht ein eine ich zu den mit von sie es auf dem des auch" },
            { "es", "el los las y es en que un una por con para no se del lo como su al" },
            { "it", "il di che e la per un una non sono gli con del della ho lo le" },
            { "pt", "o os as e que do da em um uma para com não se dos das é ao" },
        };
        QHash<QString, const char*> table;
        for (const auto& list : lists) {
            for (const QString& word : QString::fromUtf8(list.words).split(u' '))
                if (!table.contains(word))
                    table.insert(word, list.language); // words shared by several keep the first
        }
        return table;
    }();
    // Keyed by pointer, not by spelling. That works because all words of one list store the same
    // language pointer, and string literals live as long as the program.
    QHash<const char*, int> votes;
    for (const QStringView word : text.tokenize(u' ', Qt::SkipEmptyParts)) {
        QString cleaned;
        for (const QChar c : word)
            if (c.isLetter())
                cleaned += c.toLower();
        if (const auto found = commonWords.constFind(cleaned); found != commonWords.cend())
            ++votes[found.value()];
    }
    // Stays the answer when no word is recognised, since a language needs at least one vote to
    // replace it.
    const char* best = "en";
    int bestVotes = 0;
    for (auto it = votes.cbegin(); it != votes.cend(); ++it) {
        if (it.value() > bestVotes) {
            best = it.key();
            bestVotes = it.value();
        }
    }
    return best;
}

} // namespace

std::optional<QString> identify(QStringView text)
{
    int hanCount = 0;
    int kanaCount = 0;
    // Runs parallel to alphabetLanguages: the same index means the same script in both.
    std::array<int, alphabetLanguages.size()> alphabetCounts {};
    QString han;
    QString spaced; // the Latin letters and word breaks, for the common-word vote
    const qsizetype size = text.size();
    for (qsizetype index = 0; index < size;) {
        char32_t codePoint = text[index].unicode();
        qsizetype length = 1;
        // Half a surrogate pair is taken as a single unit; it is no letter, so it only breaks a
        // word.
        if (QChar::isHighSurrogate(codePoint) && index + 1 < size && text[index + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[index], text[index + 1]);
            length = 2;
        }
        const qsizetype start = index;
        index += length;
        // Digits, punctuation and spaces all act as word breaks, so "l'homme" is voted on as "l"
        // and "homme".
        if (!u_isalpha(UChar32(codePoint))) {
            spaced += u' ';
            continue;
        }
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(UChar32(codePoint), &status);
        if (script == USCRIPT_HAN) {
            ++hanCount;
            han += text.sliced(start, length);
        } else if (script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA) {
            ++kanaCount;
        } else {
            for (size_t entry = 0; entry < alphabetLanguages.size(); ++entry) {
                if (alphabetLanguages[entry].script == script) {
                    ++alphabetCounts[entry];
                    if (script == USCRIPT_LATIN)
                        spaced += text.sliced(start, length);
                }
            }
        }
    }
    // Weights in quarters: a Han, kana or Hangul character is 4, an alphabet letter 1.
    const size_t hangul = alphabetLanguages.size() - 1;
    int bestWeight = 0;
    std::optional<QString> best;
    const auto consider = [&](int weight, const QString& language) {
        // Only a greater weight wins, so on a tie the earlier candidate stays: one Han character
        // (4) beats four Latin letters (4), but five letters (5) beat it.
        if (weight > bestWeight) {
            bestWeight = weight;
            best = language;
        }
    };
    // Any kana marks the text as Japanese, and its Han characters then count for Japanese: three
    // Han and two kana weigh 20.
    if (kanaCount > 0)
        consider(4 * (kanaCount + hanCount), QStringLiteral("ja"));
    else if (hanCount > 0)
        consider(4 * hanCount,
            hasTraditionalOnlyCharacters(han) ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans"));
    for (size_t entry = 0; entry < alphabetLanguages.size(); ++entry) {
        const int weight = entry == hangul ? 4 * alphabetCounts[entry] : alphabetCounts[entry];
        const char* language = alphabetLanguages[entry].language;
        // consider makes the same test, but testing here first avoids the word vote when Latin
        // cannot win.
        if (weight > bestWeight)
            consider(weight, QString::fromLatin1(language ? language : latinLanguage(spaced)));
    }
    return best;
}

} // namespace quorvel::DominantLanguage

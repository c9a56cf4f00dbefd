// Feeds arbitrary text to every clipboard text transform, the receipt preview and the translation
// direction: none may crash or hang, and each keeps its promises. Cleaning twice changes nothing,
// URL decoding undoes URL encoding, the JSON forms agree with each other, and the redaction
// scanners find exactly what the regular expressions find.
#include "FuzzedText.h"
#include "core/execution/ActionReceiptFormatter.h"
#include "core/execution/ActionRegistryError.h"
#include "core/execution/ClipboardTextTransforms.h"
#include "core/execution/SensitiveTextRedactor.h"
#include "core/execution/TranslationTargetResolver.h"

#include <cstdlib>
#include <optional>

namespace {

using namespace quorvel;

std::optional<QString> json(QString (*transform)(const QString&), const QString& text)
{
    try {
        return transform(text);
    } catch (const ActionRegistryError& error) {
        if (error.errorCase() != ActionRegistryError::Case::transformFailed)
            std::abort();
        return std::nullopt;
    }
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel::ClipboardTextTransforms;
    const QString text = fuzz::textFrom(data, size);

    const QString cleaned = cleanText(text);
    require(cleanText(cleaned) == cleaned);
    require(cleaned.size() <= text.size());

    const QString redacted = SensitiveTextRedactor::redact(text);
    // The expressions backtrack; on short texts they are quick enough to serve as the reference.
    if (text.size() <= 2048)
        require(redacted == SensitiveTextRedactor::redactByExpressions(text));

    (void)uppercased(text);
    (void)lowercased(text);
    (void)titleCased(text);
    require(sortedLines(text).size() <= text.size());

    const QString encoded = urlEncoded(text);
    if (text.isValidUtf16())
        require(urlDecoded(encoded) == text);
    (void)urlDecoded(text);

    const std::optional<QString> pretty = json(prettyPrintedJSON, text);
    const std::optional<QString> minified = json(minifiedJSON, text);
    require(pretty.has_value() == minified.has_value());
    if (pretty) {
        require(json(minifiedJSON, *pretty) == minified);
        require(json(prettyPrintedJSON, *minified) == pretty);
    }

    const QString preview = ActionReceiptFormatter::preview(text, 60);
    require(preview.size() <= text.size() + 3);
    const QString target = TranslationTargetResolver::targetLanguageIdentifier(text);
    require(target == TranslationTargetResolver::english
        || target == TranslationTargetResolver::simplifiedChinese);
    return 0;
}

#include "core/execution/ActionReceiptFormatter.h"

#include "core/execution/UnicodeText.h"

namespace quorvel::ActionReceiptFormatter {

QString preview(const QString& text, int limit)
{
    // Every line end is white space, so folding alone puts the text on one line.
    QString folded = UnicodeText::foldedWhiteSpace(text);
    if (limit < 1)
        return folded;
    const qsizetype cut = UnicodeText::graphemePrefixLength(folded, limit);
    if (cut >= folded.size())
        return folded;
    folded.truncate(cut);
    return folded + QStringLiteral("...");
}

ActionReceipt recognizedTextReceipt(const QString& text, int limit)
{
    return ActionReceipt { preview(text, limit) };
}

ActionReceipt colorReceipt(const QString& colorText)
{
    return ActionReceipt { colorText.trimmed() };
}

} // namespace quorvel::ActionReceiptFormatter

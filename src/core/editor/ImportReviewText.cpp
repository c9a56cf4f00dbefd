/*
 * Turns imported bindings into numbered blocks of plain text. text() numbers the items and joins
 * the blocks, while block() writes one labelled line per property. Titles, ids, targets and search
 * words go through quotedShown(), which cuts the raw value and then has quoted() escape it; labels
 * come from the translations.
 */
#include "core/editor/ImportReviewText.h"

#include "core/actions/ActionBindingKind.h"
#include "core/editor/KeyGridEditor.h"
#include "core/foundation/JsonWriter.h"
#include "core/foundation/ShownText.h"
#include "core/l10n/L10n.h"
#include "core/triggers/DoubleTapMenu.h"

#include <unicode/uchar.h>

namespace quorvel::ImportReviewText {
namespace {

// The property test catches characters that their category would let through, such as U+3164, a
// blank filler that counts as a letter. The ordinary space is not hidden. Characters newer than
// the ICU library in use count as unassigned and are escaped too.
bool isHidden(char32_t scalar)
{
    if (u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return true;
    switch (u_charType(static_cast<UChar32>(scalar))) {
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
        return true;
    default:
        return false;
    }
}

// The quoted text, cut to `limit` characters: a "…" outside the quotes tells a cut from a text that
// ends in one.
QString quotedShown(const QString& value, qsizetype limit)
{
    const qsizetype length = ShownText::shownLength(value, limit);
    if (length == value.size())
        return quoted(value);
    return quoted(value.first(length)) + QChar(0x2026);
}

// A global chord is listed only together with a direct key, because it is built from that key; the
// global flag alone adds no text.
QStringList triggerTexts(const BindingImportReviewItem& item, GlobalTriggerModifierSet modifiers)
{
    QStringList texts;
    if (item.directKey) {
        const QString key = item.directKey->toUpper();
        texts.append(L10n::tr(L10nKey::importReviewDirectKeyFormat, key));
        if (item.isGlobalDirectTrigger)
            texts.append(L10n::tr(L10nKey::importReviewGlobalKeyFormat,
                KeyGridEditor::chordPreview(*item.directKey, modifiers)));
    }
    if (item.doubleTapModifier)
        texts.append(
            L10n::tr(L10nKey::importReviewDoubleTapFormat, DoubleTapMenu::title(item.doubleTapModifier)));
    return texts;
}

QString block(const BindingImportReviewItem& item, int position, GlobalTriggerModifierSet modifiers)
{
    QStringList lines;
    // The warning sign is followed by U+FE0E, which asks for its plain text form instead of an
    // emoji.
    const bool warned = item.kind == ActionBindingKind::shellScript || item.startsProgram;
    // One arg() call fills all four places in a single pass. With chained calls, a title
    // containing "%4" would itself have the id put into it.
    lines.append(QStringLiteral("[%1] %2%3 (id: %4)")
                     .arg(QString::number(position), warned ? QStringLiteral("\u26A0\uFE0E ") : QString(),
                         quotedShown(item.title, ShownText::nameLimit),
                         quotedShown(item.bindingID, ShownText::nameLimit)));
    lines.append(L10n::tr(L10nKey::importReviewKindLabel) + QStringLiteral(": ")
        + ActionBindingKinds::storedName(item.kind));
    QStringList targets;
    for (const QString& target : item.canonicalTargets)
        targets.append(quotedShown(target, ShownText::reviewLimit));
    // Further targets start on lines of their own, indented by four spaces. A line break inside a
    // target is escaped by then, so it cannot pass for the start of another target.
    lines.append(L10n::tr(L10nKey::importReviewTargetLabel) + QStringLiteral(": ")
        + targets.join(QStringLiteral("\n    ")));
    if (item.shellExecutionMode) {
        const L10nKey mode = *item.shellExecutionMode == BindingImportShellExecutionMode::terminal
            ? L10nKey::importReviewShellTerminal
            : L10nKey::importReviewShellBackground;
        lines.append(L10n::tr(L10nKey::importReviewShellModeLabel) + QStringLiteral(": ") + L10n::tr(mode));
    }
    lines.append(L10n::tr(L10nKey::importReviewSearchLabel) + QStringLiteral(": ")
        + quotedShown(item.searchTerms, ShownText::nameLimit));
    const QStringList triggers = triggerTexts(item, modifiers);
    lines.append(L10n::tr(L10nKey::importReviewTriggersLabel) + QStringLiteral(": ")
        + (triggers.isEmpty() ? L10n::tr(L10nKey::importReviewNoTriggers)
                              : triggers.join(QStringLiteral(", "))));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString quoted(const QString& value)
{
    const QString json = QString::fromUtf8(JsonWriter::quoted(value));
    QString out;
    out.reserve(json.size());
    for (const char32_t scalar : json.toUcs4()) {
        if (isHidden(scalar))
            out += QStringLiteral("\\u{")
                + QString::number(static_cast<uint>(scalar), 16).toUpper().rightJustified(4, QLatin1Char('0'))
                + QLatin1Char('}');
        else
            out += QString::fromUcs4(&scalar, 1);
    }
    return out;
}

QString text(const QList<BindingImportReviewItem>& items, GlobalTriggerModifierSet globalTriggerModifier)
{
    QStringList blocks;
    for (qsizetype i = 0; i < items.size(); ++i)
        blocks.append(block(items.at(i), static_cast<int>(i + 1), globalTriggerModifier));
    return blocks.join(QStringLiteral("\n\n"));
}

} // namespace quorvel::ImportReviewText

/*
 * Looks up the words the capture overlay shows for its actions, hint keys, hint labels and
 * annotation colours. The first three go through L10n, with the hint texts matched by their
 * English wording, while the colour names are held here in two languages. No translated text is
 * kept between calls, so each call asks for the language anew.
 */
#include "app/capture/CaptureOverlayTexts.h"

#include "core/l10n/L10n.h"

#include <QHash>

namespace quorvel {

QString CaptureOverlayTexts::actionLabel(CaptureOverlayAction action)
{
    // There is no default case, so a compiler that checks switches can point out an action added
    // without a label. A value outside the enum ends at the empty string below.
    switch (action) {
    case CaptureOverlayAction::copy:
        return L10n::tr(L10nKey::annotateCopy);
    case CaptureOverlayAction::annotate:
        return L10n::tr(L10nKey::pinnedAnnotate);
    case CaptureOverlayAction::pin:
        return L10n::tr(L10nKey::overlayActionPin);
    case CaptureOverlayAction::recognizeText:
        return L10n::tr(L10nKey::overlayActionOCR);
    case CaptureOverlayAction::translate:
        return L10n::tr(L10nKey::overlayActionTranslate);
    case CaptureOverlayAction::saveFile:
        return L10n::tr(L10nKey::annotateSave);
    case CaptureOverlayAction::cancel:
        return L10n::tr(L10nKey::commonCancel);
    }
    return {};
}

// The match is exact and case-sensitive: "Drag" is looked up, "drag" comes back as given.
QString CaptureOverlayTexts::hintKey(const QString& key)
{
    if (key == u"Drag")
        return L10n::tr(L10nKey::hintKeyDrag);
    if (key == u"Click")
        return L10n::tr(L10nKey::hintKeyClick);
    return key;
}

QString CaptureOverlayTexts::hintLabel(const QString& label)
{
    // Built once, at the first call, and holds keys rather than texts so that it stays valid when
    // the language changes. An English label reworded where the hint items are made has to be
    // reworded here too, or it is shown untranslated.
    static const QHash<QString, L10nKey> keys {
        { QStringLiteral("Region"), L10nKey::captureTileRegion },
        { QStringLiteral("Window"), L10nKey::captureTileWindow },
        { QStringLiteral("Full"), L10nKey::captureTileFull },
        { QStringLiteral("Last"), L10nKey::captureTileLast },
        { QStringLiteral("Delay 3s"), L10nKey::captureTileDelay },
        { QStringLiteral("Color"), L10nKey::captureTileColor },
        { QStringLiteral("Ellipse"), L10nKey::captureTileEllipse },
        { QStringLiteral("Rectangle"), L10nKey::captureTileRectangle },
        { QStringLiteral("Cancel"), L10nKey::commonCancel },
    };
    const auto found = keys.constFind(label);
    return found == keys.constEnd() ? label : L10n::tr(*found);
}

QString CaptureOverlayTexts::annotationColorName(AnnotationColor color)
{
    // Any language other than simplified Chinese gets the English names.
    const bool chinese = L10n::current() == ResolvedAppLanguage::simplifiedChinese;
    switch (color) {
    case AnnotationColor::theme:
        return chinese ? QStringLiteral("主题色") : QStringLiteral("Theme color");
    case AnnotationColor::red:
        return chinese ? QStringLiteral("红色") : QStringLiteral("Red");
    case AnnotationColor::amber:
        return chinese ? QStringLiteral("橙色") : QStringLiteral("Orange");
    case AnnotationColor::green:
        return chinese ? QStringLiteral("绿色") : QStringLiteral("Green");
    case AnnotationColor::blue:
        return chinese ? QStringLiteral("蓝色") : QStringLiteral("Blue");
    }
    return {};
}

} // namespace quorvel

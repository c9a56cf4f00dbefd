/*
 * Converts export options to and from a JSON object. Reading is all or nothing: the fields are
 * read first, a reader failure is checked once for all three, and only then is the background name
 * matched, so a caller gets complete options or none.
 */
#include "core/annotation/ScreenshotExportOptions.h"

#include "core/foundation/JsonFieldReader.h"

namespace quorvel {

QJsonObject ScreenshotExportOptions::toJson() const
{
    return { { "roundedCorners", roundedCorners }, { "shadow", shadow },
        { "background", storedName(background) } };
}

std::optional<ScreenshotExportOptions> ScreenshotExportOptions::fromJson(
    const QJsonObject& object, QString* error)
{
    const auto refuse = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    JsonFieldReader fields(object);
    ScreenshotExportOptions options;
    options.roundedCorners = fields.flag("roundedCorners").value_or(false);
    options.shadow = fields.flag("shadow").value_or(false);
    const std::optional<QString> background = fields.text("background");
    if (fields.failed())
        return refuse(fields.error());
    // An absent background keeps the struct's plate. An unknown name, say "blue", is refused
    // instead of quietly falling back to it.
    if (background) {
        const std::optional<Background> known = fromStoredName<Background>(*background);
        if (!known)
            return refuse(QStringLiteral("\"%1\" is no export background.").arg(*background));
        options.background = *known;
    }
    return options;
}

} // namespace quorvel

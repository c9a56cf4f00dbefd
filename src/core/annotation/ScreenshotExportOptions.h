#pragma once

#include "core/actions/EnumCases.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorvel {

// The finishing effects of a copied or saved screenshot.
struct ScreenshotExportOptions {
    // What fills the bitmap outside the image shape.
    enum class Background { transparent, plate };

    bool roundedCorners = false;
    bool shadow = false;
    Background background = Background::plate;

    static ScreenshotExportOptions none() { return { false, false, Background::transparent }; }
    // The background does not count: without corners and shadow nothing changes the picture.
    bool isIdentity() const { return !roundedCorners && !shadow; }

    QJsonObject toJson() const;
    // Missing or null members read false, false, plate; a member of the wrong type fails, with
    // the reason in `error`.
    static std::optional<ScreenshotExportOptions> fromJson(
        const QJsonObject& object, QString* error = nullptr);

    friend bool operator==(const ScreenshotExportOptions&, const ScreenshotExportOptions&) = default;
};

template <> struct EnumCases<ScreenshotExportOptions::Background> {
    using Background = ScreenshotExportOptions::Background;
    static constexpr std::array<EnumCase<Background>, 2> cases { {
        { Background::transparent, "transparent" },
        { Background::plate, "plate" },
    } };
};

} // namespace quorvel

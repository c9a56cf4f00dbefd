#pragma once

#include <optional>

namespace quorvel {

// Hides or shows the files on the desktop, where the desktop offers a switch for them.
class DesktopIconsSwitching {
public:
    virtual ~DesktopIconsSwitching() = default;
    // False when the state cannot be read.
    virtual bool isHidden() const = 0;
    // The new hidden state, or nothing when nothing could be flipped.
    virtual std::optional<bool> toggle() = 0;
};

// A desktop without such a switch: nothing is hidden and nothing flips.
class UnavailableDesktopIcons final : public DesktopIconsSwitching {
public:
    bool isHidden() const override { return false; }
    std::optional<bool> toggle() override { return std::nullopt; }
};

} // namespace quorvel

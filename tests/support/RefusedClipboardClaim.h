#pragma once

#include "platform/clipboard/ClipboardClaim.h"

// A desktop that keeps another owner's content whatever is written.
struct RefusedClipboardClaim final : quorvel::ClipboardClaim {
    bool settle() override { return false; }
    bool holds() override { return false; }
};

#pragma once

namespace quorvel {

// Sends one paste keystroke (Ctrl+V) to the active window.
class AutoPasteKeyPosting {
public:
    virtual ~AutoPasteKeyPosting() = default;
    virtual void postPasteKeystroke() = 0;
};

// Where no keystroke can be sent: does nothing. Paired with the untrusted checker, the decision
// never asks it to.
class UnavailableAutoPasteKeyPoster final : public AutoPasteKeyPosting {
public:
    void postPasteKeystroke() override { }
};

} // namespace quorvel

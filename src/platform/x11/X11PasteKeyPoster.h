#pragma once

#include "core/clipboard/AutoPasteAccessibilityTrustChecking.h"
#include "core/clipboard/AutoPasteKeyPosting.h"

#include <memory>

namespace quorvel {

class X11Connection;

// Ctrl+V through the XTEST extension, into whichever window has the focus. V is looked up in the
// keyboard's current mapping, so the keystroke means paste in every layout that has a v.
// Trusted = the server offers XTEST.
class X11PasteKeyPoster final : public AutoPasteKeyPosting, public AutoPasteAccessibilityTrustChecking {
public:
    // Nothing when no X server answers.
    static std::unique_ptr<X11PasteKeyPoster> create();
    ~X11PasteKeyPoster() override;

    void postPasteKeystroke() override;
    bool isAccessibilityTrusted() const override;

private:
    explicit X11PasteKeyPoster(std::unique_ptr<X11Connection> connection);

    std::unique_ptr<X11Connection> m_connection;
};

} // namespace quorvel

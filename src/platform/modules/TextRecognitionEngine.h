#pragma once

#include "core/execution/TextRecognizing.h"

#include <functional>

namespace quorvel {

// Text recognition whose engine is large: it loads on first use or in warmUp() and stays until
// release(). Any thread.
class TextRecognitionEngine : public TextRecognizing {
public:
    // Loads the engine now; false when it cannot be loaded. Meant for a background thread.
    virtual bool warmUp() = 0;
    // Unloads the engine and hands its memory back to the system, unless a recognition or a
    // warm-up holds it right now; true when it unloaded one. Never waits. The next use loads it again.
    virtual bool release() = 0;
    // Called on the using thread each time a warm-up or a recognition has finished with the engine,
    // so that its owner can release it once it has been idle for a while. Once this returns, the
    // previous function is never called again.
    virtual void setOnUse(std::function<void()> onUse) = 0;
};

} // namespace quorvel

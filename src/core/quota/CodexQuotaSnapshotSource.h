#pragma once

#include "core/quota/QuotaSignal.h"

#include <functional>
#include <optional>

namespace quorvel {

// Where the quota monitor asks for the tool's official reading. Callbacks may come on any
// thread; the receiver moves to its own.
class CodexQuotaSnapshotSource {
public:
    using Completion = std::function<void(std::optional<QuotaSignal>)>;

    virtual ~CodexQuotaSnapshotSource() = default;
    // Readings that arrive unasked.
    virtual void setOnUpdate(std::function<void(const QuotaSignal&)> onUpdate) = 0;
    // Answers exactly once, with a reading or nothing (failure, time-out, back-off).
    virtual void refresh(Completion completion) = 0;
    // Ends the source's work and its process.
    virtual void stop() = 0;
};

// A source where the tool cannot be reached: every refresh is answered with nothing.
class UnavailableCodexQuotaSource final : public CodexQuotaSnapshotSource {
public:
    void setOnUpdate(std::function<void(const QuotaSignal&)>) override { }
    void refresh(Completion completion) override { completion(std::nullopt); }
    void stop() override { }
};

} // namespace quorvel

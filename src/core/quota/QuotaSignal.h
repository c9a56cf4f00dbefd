#pragma once

#include "core/actions/EnumCases.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorvel {

// The coding-agent tools whose quota the system reads.
enum class QuotaProvider { codexCLI, claudeCode };

template <> struct EnumCases<QuotaProvider> {
    static constexpr std::array<EnumCase<QuotaProvider>, 2> cases { {
        { QuotaProvider::codexCLI, "codexCLI" },
        { QuotaProvider::claudeCode, "claudeCode" },
    } };
};

// The same in every language.
QString displayName(QuotaProvider provider);

// The traffic light of one reading: critical at 85 % used or more, caution at 60 % or more.
enum class QuotaLevel { comfortable, caution, critical };
QuotaLevel quotaLevel(double usedPercent);

// Whether a reading was taken from the tool just now or kept from an earlier one.
enum class QuotaSignalProvenance { live, cached };

// One reading of one tool's rate limits or token use. Percentages are finite, 0…100.
struct QuotaSignal {
    QuotaProvider provider = QuotaProvider::codexCLI;
    std::optional<double> usedPercent; // the short window (Codex: 5 hours)
    std::optional<std::int64_t> windowMinutes;
    std::optional<double> weeklyUsedPercent;
    std::optional<QDateTime> resetsAt; // the short window's reset, else the weekly one's
    std::optional<std::int64_t> tokensInWindow;
    std::optional<QDateTime> sampledAt;
    QuotaSignalProvenance provenance = QuotaSignalProvenance::live;

    // The percentage that decides a key's level: weekly for Codex, the 5-hour window for Claude.
    std::optional<double> displayUsedPercent() const
    {
        return provider == QuotaProvider::codexCLI ? weeklyUsedPercent : usedPercent;
    }

    friend bool operator==(const QuotaSignal&, const QuotaSignal&) = default;
};

} // namespace quorvel

#pragma once

#include "core/actions/EnumCases.h"

namespace quorvel {

// The language texts are shown in; its raw value is a language tag ("en", "zh-Hans") and only
// the exact tag makes a language. Callers that must recognise a text in whichever language
// produced it walk allCases<ResolvedAppLanguage>().
enum class ResolvedAppLanguage { english, simplifiedChinese };

template <> struct EnumCases<ResolvedAppLanguage> {
    static constexpr std::array<EnumCase<ResolvedAppLanguage>, 2> cases { {
        { ResolvedAppLanguage::english, "en" },
        { ResolvedAppLanguage::simplifiedChinese, "zh-Hans" },
    } };
};

} // namespace quorvel

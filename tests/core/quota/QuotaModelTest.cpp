#include "QuotaTestTime.h"

#include "core/actions/AppGroupTarget.h"
#include "core/l10n/L10n.h"
#include "core/quota/CodexLimitWindow.h"
#include "core/quota/QuotaProviderMatcher.h"
#include "core/quota/QuotaStatusFormatter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

QuotaSignal codex(std::optional<double> weekly, std::optional<double> used = {})
{
    QuotaSignal s;
    s.provider = QuotaProvider::codexCLI;
    s.weeklyUsedPercent = weekly;
    s.usedPercent = used;
    return s;
}
} // namespace

TEST(QuotaLevel, ThresholdsAreInclusive)
{
    const std::pair<double, QuotaLevel> cases[]
        = { { 100, QuotaLevel::critical }, { 85, QuotaLevel::critical }, { 84.99, QuotaLevel::caution },
              { 60, QuotaLevel::caution }, { 59.99, QuotaLevel::comfortable }, { 0, QuotaLevel::comfortable },
              { std::nan(""), QuotaLevel::comfortable } };
    for (const auto& [percent, level] : cases)
        EXPECT_EQ(quotaLevel(percent), level) << percent;
}

TEST(QuotaStatusFormatter, NumbersRoundHalvesAwayFromZero)
{
    EXPECT_EQ(QuotaStatusFormatter::remainingPercent(42.4), 58);
    EXPECT_EQ(QuotaStatusFormatter::remainingPercent(42.5), 57);
    EXPECT_EQ(QuotaStatusFormatter::remainingPercent(-5), 100);
    EXPECT_EQ(QuotaStatusFormatter::remainingPercent(130), 0);
    EXPECT_EQ(QuotaStatusFormatter::remainingPercent(INFINITY), std::nullopt);
    EXPECT_EQ(QuotaStatusFormatter::remainingPercent(std::nan("")), std::nullopt);
    const std::pair<std::int64_t, const char*> tokens[] = { { 0, "0" }, { 999, "999" }, { -5, "-5" },
        { 1500, "2k" }, { 999499, "999k" }, { 999500, "1000k" }, { 2340000, "2.3M" } };
    for (const auto& [count, label] : tokens)
        EXPECT_EQ(QuotaStatusFormatter::tokenLabel(count), label) << count;
}

TEST(QuotaStatusFormatter, StatusLineTextsSuffixesAndJoins)
{
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(QuotaStatusFormatter::statusLine({}, noon), "");
    EXPECT_EQ(QuotaStatusFormatter::statusLine({ codex(std::nullopt, 90) }, noon), "");
    EXPECT_EQ(QuotaStatusFormatter::statusLine({ codex(42) }, noon), "Codex week 58% left");
    EXPECT_EQ(QuotaStatusFormatter::statusLine({ codex(100) }, noon), "Codex week 0% left");

    QuotaSignal claude;
    claude.provider = QuotaProvider::claudeCode;
    EXPECT_EQ(QuotaStatusFormatter::statusLine({ claude }, noon), "Claude");
    claude.tokensInWindow = 0;
    EXPECT_EQ(QuotaStatusFormatter::statusLine({ claude }, noon), "Claude 5h ≈0 tok");
    claude.tokensInWindow = 12000;
    claude.usedPercent = 30;
    EXPECT_EQ(QuotaStatusFormatter::statusLine({ claude }, noon), "Claude 5h 70% left");
    claude.usedPercent.reset();

    struct Age {
        std::optional<qint64> secondsAgo;
        bool suffixed;
    };
    for (const Age& age :
        { Age { 1800, false }, Age { 1801, true }, Age { -60, false }, Age { std::nullopt, false } }) {
        QuotaSignal s = codex(42);
        if (age.secondsAgo)
            s.sampledAt = noon.addSecs(-*age.secondsAgo);
        const QString line = QuotaStatusFormatter::statusLine({ s }, noon);
        EXPECT_EQ(line.contains(" ("), age.suffixed) << line.toStdString();
    }
    QuotaSignal stale = codex(42);
    stale.sampledAt = noon.addSecs(-7200);
    stale.provenance = QuotaSignalProvenance::cached;
    EXPECT_EQ(QuotaStatusFormatter::statusLine({ stale, claude }, noon),
        "Codex week 58% left (" + QuotaStatusFormatter::timeText(*stale.sampledAt)
            + ") · cached  ·  Claude 5h ≈12k tok");
}

TEST(QuotaProviderMatcher, MatchesTheToolsDesktopFilesExecutablesAndBundles)
{
    struct Case {
        const char* path;
        std::optional<QuotaProvider> expected;
    };
    const Case cases[] = {
        { "/Applications/Codex.app", QuotaProvider::codexCLI },
        { "/Applications/CODEX.APP/Contents/MacOS/Codex", QuotaProvider::codexCLI },
        { "/Users/x/tools/codex.app", QuotaProvider::codexCLI },
        { "/Applications/Claude.app", QuotaProvider::claudeCode },
        { "/usr/share/applications/codex.desktop", QuotaProvider::codexCLI },
        { "~/.local/share/applications/com.openai.Codex.desktop", QuotaProvider::codexCLI },
        { "/usr/share/applications/claude.desktop", QuotaProvider::claudeCode },
        { "/home/u/.local/bin/codex", QuotaProvider::codexCLI },
        { "/Applications/Codex.application", std::nullopt },
        { "/Applications/MyCodex.app", std::nullopt },
        { "/usr/share/applications/mycodex.desktop", std::nullopt },
        { "/usr/share/applications/firefox.desktop", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuotaProviderMatcher::provider(QString(c.path)), c.expected) << c.path;

    ActionBinding group;
    group.kind = ActionBindingKind::appGroup;
    group.target = AppGroupTarget::encode({ "/usr/share/applications/firefox.desktop",
        "/usr/share/applications/claude.desktop", "/usr/share/applications/codex.desktop" });
    EXPECT_EQ(QuotaProviderMatcher::provider(group), QuotaProvider::claudeCode);
    for (ActionBindingKind kind : { ActionBindingKind::folder, ActionBindingKind::url,
             ActionBindingKind::shellScript, ActionBindingKind::builtInAction }) {
        ActionBinding other;
        other.kind = kind;
        other.target = "/usr/share/applications/codex.desktop";
        EXPECT_EQ(QuotaProviderMatcher::provider(other), std::nullopt);
    }
}

TEST(CodexLimitWindow, WindowAssignment)
{
    const auto window
        = [](double used, std::optional<std::int64_t> minutes, std::optional<qint64> resets = {}) {
              return CodexLimitWindow { used, minutes,
                  resets ? std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(*resets, Qt::UTC))
                         : std::nullopt };
          };
    using U = UnsizedSecondaryWindow;
    const auto both = codexSignal(window(12, 300, 100), window(40, 10080, 200), noon, U::ignored);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->usedPercent, 12);
    EXPECT_EQ(both->windowMinutes, 300);
    EXPECT_EQ(both->weeklyUsedPercent, 40);
    EXPECT_EQ(both->resetsAt, QDateTime::fromSecsSinceEpoch(100, Qt::UTC));
    EXPECT_EQ(both->sampledAt, noon);

    const auto weeklyOnly = codexSignal(window(70, 10080, 300), std::nullopt, std::nullopt, U::ignored);
    ASSERT_TRUE(weeklyOnly);
    EXPECT_EQ(weeklyOnly->usedPercent, std::nullopt);
    EXPECT_EQ(weeklyOnly->weeklyUsedPercent, 70);
    EXPECT_EQ(weeklyOnly->resetsAt, QDateTime::fromSecsSinceEpoch(300, Qt::UTC));

    const auto unsized = codexSignal(window(10, std::nullopt), window(50, std::nullopt), noon, U::ignored);
    EXPECT_EQ(unsized->usedPercent, 10);
    EXPECT_EQ(unsized->weeklyUsedPercent, std::nullopt);
    EXPECT_EQ(
        codexSignal(window(10, std::nullopt), window(50, std::nullopt), noon, U::weekly)->weeklyUsedPercent,
        50);
    // 10079 minutes is not yet a week.
    EXPECT_EQ(
        codexSignal(window(10, 10079), std::nullopt, noon, U::ignored)->weeklyUsedPercent, std::nullopt);
    EXPECT_EQ(codexSignal(std::nullopt, std::nullopt, noon, U::weekly), std::nullopt);
}

/*
 * Checks how launch switches from the environment and one entry of an info map turn into a policy.
 * A variable counts when its text is exactly "1", with no trimming and no reading as a number or a
 * truth word.
 */
#include "core/shell/RuntimeLaunchPolicy.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(RuntimeLaunchPolicy, SwitchesCountOnlyForExactlyOne)
{
    // A null string stands for an unset variable and an invalid QVariant for a missing entry; the
    // loop inserts neither.
    struct Case {
        QString noNetwork, disableUpdater, openMemory;
        QVariant infoEntry;
        RuntimeLaunchPolicy expected;
    };
    // In the second row the no-network switch sets the first value and clears the third and
    // fourth. In the third row " 1" is ignored, while "1" for the updater clears the second. The
    // last value needs either "1" in the variable or a real boolean true in the map: the string
    // "true" is not enough, and a false entry does not cancel the variable.
    const Case cases[] = {
        { {}, {}, {}, {}, { false, true, true, true, false } },
        { QStringLiteral("1"), {}, {}, {}, { true, true, false, false, false } },
        { QStringLiteral(" 1"), QStringLiteral("1"), {}, {}, { false, false, true, true, false } },
        { QStringLiteral("true"), QStringLiteral("01"), QStringLiteral("0"), true,
            { false, true, true, true, true } },
        { {}, {}, QStringLiteral("1"), false, { false, true, true, true, true } },
        { {}, {}, {}, QStringLiteral("true"), { false, true, true, true, false } },
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment;
        if (!c.noNetwork.isNull())
            environment.insert(QStringLiteral("QUORVEL_RUNTIME_NO_NETWORK_SMOKE"), c.noNetwork);
        if (!c.disableUpdater.isNull())
            environment.insert(QStringLiteral("QUORVEL_DISABLE_UPDATER"), c.disableUpdater);
        if (!c.openMemory.isNull())
            environment.insert(QStringLiteral("QUORVEL_OPEN_MEMORY_MANAGEMENT"), c.openMemory);
        QVariantMap info;
        if (c.infoEntry.isValid())
            info.insert(QStringLiteral("QuorvelOpenMemoryManagementForSmoke"), c.infoEntry);
        EXPECT_EQ(RuntimeLaunchPolicy::fromEnvironment(environment, info), c.expected)
            << c.noNetwork.toStdString() << "|" << c.disableUpdater.toStdString() << "|"
            << c.openMemory.toStdString();
    }
}

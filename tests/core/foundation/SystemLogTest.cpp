/*
 * Captures a log line through a replaced sink and checks its prefix and that a newline in the
 * detail becomes a space.
 */
#include "core/foundation/SystemLog.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(SystemLog, WritesOneLinePerEventWithItsPrefix)
{
    QStringList lines;
    SystemLog::setSink([&lines](const QString& line) { lines.append(line); });
    SystemLog::write(SystemLog::hotkeyRegistrationFailed, QStringLiteral("key a\nrefused"));
    // The sink refers to the local list, so it is replaced before that list goes away.
    SystemLog::setSink({});
    EXPECT_EQ(lines, QStringList { QStringLiteral("Quorvel hotkey registration failed: key a refused") });
}

/*
 * Exercises the quota client against a real child process, a generated shell script that answers
 * line-based JSON messages. A refresh starts the script if needed, performs the handshake, sends a
 * read request and hands the parsed signal to a callback. The tests cover sharing one process,
 * backing off after failures, stopping when idle, and ending the process when the client is
 * destroyed. The script's log and a hand-moved clock make these visible without waiting for real
 * time. The executable locator and the message parser are checked separately at the end.
 */
#include "core/quota/CodexAppServerQuotaClient.h"
#include "core/quota/CodexAppServerQuotaParser.h"
#include "core/quota/CodexExecutableLocator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;

namespace {

// The reply must carry the id of the request, which the script puts into $id before running this.
// The window of 10080 minutes is seven days, so 40 is the weekly figure and 12 the one for the
// five-hour window.
const QByteArray goodRead
    = R"(printf '{"id":%s,"result":{"rateLimits":{"limitId":"codex","primary":{"usedPercent":12,"windowDurationMins":300},"secondary":{"usedPercent":40,"windowDurationMins":10080}}}}\n' "$id")";
// The id is fixed at 1 because the client's handshake is its first request.
const QByteArray goodHandshake = R"(printf '{"id":1,"result":{}}\n')";

// A stand-in for the tool's app-server: a shell script that logs its start (with its process id)
// and every line it receives next to itself, and answers the handshake and reads as told.
struct FakeAppServer {
    // Has to be declared before path, whose initializer uses it. The folder and all that the
    // script wrote there go away with this object.
    QTemporaryDir dir;
    QString path = dir.filePath("codex");

    // The arguments are shell fragments pasted into the script: onStart runs before any input is
    // read, onEnd once the input has closed.
    explicit FakeAppServer(const QByteArray& onInitialize, const QByteArray& onRead = goodRead,
        const QByteArray& onStart = {}, const QByteArray& onEnd = {})
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // The start line has the form "start <pid> <arguments>", which starts(), pids() and the
        // argument check rely on. Each received line is logged before it is answered, so a request
        // is on record by the time its reply arrives. The sed call cuts the number out of the "id"
        // field for the read reply.
        file.write("#!/bin/sh\n"
                   "log=\"$(dirname \"$0\")/log\"\n"
                   "echo \"start $$ $*\" >> \"$log\"\n"
            + onStart
            + "\nwhile IFS= read -r line; do\n"
              "  echo \"$line\" >> \"$log\"\n"
              "  case \"$line\" in\n"
              "    *'\"method\":\"initialize\"'*) "
            + onInitialize
            + " ;;\n"
              "    *'\"method\":\"account/rateLimits/read\"'*) id=$(printf '%s' \"$line\" | sed -n "
              "'s/.*\"id\":\\([0-9]*\\).*/\\1/p'); "
            + onRead + " ;;\n  esac\ndone\n" + onEnd + "\n");
        // Closing writes the buffered script out in full before it is made executable and run.
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QStringList log() const
    {
        // Without a log file the list is empty, so a script that never got as far as its first
        // line counts as zero starts.
        QFile file(dir.filePath("log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    int starts() const { return int(log().filter(QRegularExpression("^start ")).size()); }
    QList<pid_t> pids() const
    {
        QList<pid_t> result;
        // For "start 4711 app-server" the second field, 4711, is the process id.
        for (const QString& line : log().filter(QRegularExpression("^start ")))
            result.append(line.section(' ', 1, 1).toInt());
        return result;
    }
};

// A clock the test moves by hand, for the back-off.
struct ManualClock {
    // Atomic, so that the test can move the time while the client reads it from another thread.
    std::atomic<qint64> offsetSeconds { 0 };
    std::function<QDateTime()> now()
    {
        // The function keeps a pointer to this clock, so the clock has to outlive any client using
        // it; the tests declare it before the client for that reason.
        return [this] {
            return QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC).addSecs(offsetSeconds.load());
        };
    }
};

CodexAppServerQuotaClient::Options optionsFor(
    const FakeAppServer& server, ManualClock& clock, double timeout = 5)
{
    CodexAppServerQuotaClient::Options options;
    QString path = server.path;
    // Captures a copy of the path, so the locator does not depend on the server object.
    options.executableLocator = [path] { return std::optional<QString>(path); };
    options.requestTimeoutSeconds = timeout;
    options.now = clock.now();
    options.clientVersion = "test";
    return options;
}

// Waits for the completion (never for a fixed time).
std::optional<QuotaSignal> refreshAndWait(CodexAppServerQuotaClient& client)
{
    // The callback shares ownership of the promise. If the wait below gives up, a late answer
    // still finds a live promise instead of a destroyed local one.
    auto promise = std::make_shared<std::promise<std::optional<QuotaSignal>>>();
    std::future<std::optional<QuotaSignal>> answer = promise->get_future();
    client.refresh([promise](std::optional<QuotaSignal> signal) { promise->set_value(signal); });
    // The 20 seconds are only an upper bound that turns a lost callback into a test failure
    // instead of a hang.
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "no answer";
        return std::nullopt;
    }
    return answer.get();
}

bool processGone(pid_t pid)
{
    // Signal 0 delivers nothing and just checks that the process exists.
    return ::kill(pid, 0) != 0; // a zombie would still answer
}

} // namespace

TEST(CodexAppServerQuotaClient, RefreshesInARowShareOneProcessAndOneRead)
{
    FakeAppServer server(goodHandshake);
    ManualClock clock;
    {
        // Lives in an inner block so that its destructor has run before the process ids are
        // checked below.
        CodexAppServerQuotaClient client(optionsFor(server, clock));
        auto first = std::make_shared<std::promise<std::optional<QuotaSignal>>>();
        auto firstAnswer = first->get_future();
        // Not waited for, so the next refresh arrives while this one is still under way and has to
        // share its read; both must get the same signal.
        client.refresh([first](std::optional<QuotaSignal> s) { first->set_value(s); });
        const std::optional<QuotaSignal> second = refreshAndWait(client);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->weeklyUsedPercent, 40);
        EXPECT_EQ(second->usedPercent, 12);
        EXPECT_EQ(second->sampledAt, clock.now()());
        ASSERT_EQ(firstAnswer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(firstAnswer.get(), second);
        // The earlier read is finished, so this refresh sends a new one, on the process already
        // running.
        ASSERT_TRUE(refreshAndWait(client));

        // Five lines are expected: the start, the initialize request, the initialized notice, and
        // reads with ids 2 and 3. Three refreshes thus made two reads.
        const QStringList log = server.log();
        EXPECT_EQ(server.starts(), 1);
        EXPECT_EQ(log[0].section(' ', 2), CodexAppServerQuotaClient::arguments().join(' '));
        EXPECT_TRUE(log[1].contains(R"("clientInfo":{"name":"ombril","title":"Ombril","version":"test"})"))
            << log[1].toStdString();
        EXPECT_TRUE(log[2].contains(R"("method":"initialized")"));
        // A notification expects no reply and therefore has no id.
        EXPECT_FALSE(log[2].contains(R"("id")"));
        EXPECT_TRUE(log[3].contains(R"("id":2)") && log[3].contains("account/rateLimits/read"));
        EXPECT_TRUE(log[4].contains(R"("id":3)"));
        EXPECT_EQ(log.size(), 5);
    }
    for (pid_t pid : server.pids())
        EXPECT_TRUE(processGone(pid));
}

TEST(CodexAppServerQuotaClient, HostileOrBrokenServersAnswerNothingAndBackOff)
{
    struct Case {
        const char* name;
        QByteArray onInitialize, onRead, onStart;
    };
    // Each server fails at a different stage. The ":" does nothing, so the handshake runs into the
    // timeout. An "error" field counts by being there, even when it is null. The 2 MiB of letters
    // contain no line feed, so the client has to give up on a line that does not end.
    const Case cases[] = {
        { "exits at once", goodHandshake, goodRead, "exit 3" },
        { "never answers", ":", goodRead, {} },
        { "handshake error", R"(printf '{"id":1,"error":{"code":1}}\n')", goodRead, {} },
        { "handshake without result", R"(printf '{"id":1}\n')", goodRead, {} },
        { "read error, even null", goodHandshake, R"(printf '{"id":%s,"error":null}\n' "$id")", {} },
        { "2 MiB line", "head -c 2097152 /dev/zero | tr '\\0' a", goodRead, {} },
        { "exits while reading", goodHandshake, "exit 0", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAppServer server(c.onInitialize, c.onRead, c.onStart);
        ManualClock clock;
        {
            // Launches are counted where the client looks for the tool: on a loaded machine a
            // silent server may be given up on before its script has logged its start.
            auto launches = std::make_shared<std::atomic<int>>(0);
            // A short timeout, since the silent server uses all of it on each of its two launches.
            CodexAppServerQuotaClient::Options options = optionsFor(server, clock, 0.3);
            options.executableLocator = [launches, path = server.path] {
                ++*launches;
                return std::optional<QString>(path);
            };
            CodexAppServerQuotaClient client(options);
            EXPECT_EQ(refreshAndWait(client), std::nullopt);
            // Within the back-off nothing is started.
            clock.offsetSeconds = 59;
            // At 59 seconds the refresh has to answer at once with nothing, and the launch count
            // stays at 1.
            EXPECT_EQ(refreshAndWait(client), std::nullopt);
            EXPECT_EQ(launches->load(), 1);
            // After it, the tool is tried again.
            clock.offsetSeconds = 61;
            // The server is as broken as before, so the answer is still nothing; that it was
            // launched again shows only in the count.
            EXPECT_EQ(refreshAndWait(client), std::nullopt);
            EXPECT_EQ(launches->load(), 2);
        }
        for (pid_t pid : server.pids())
            EXPECT_TRUE(processGone(pid)) << pid;
    }
}

TEST(CodexAppServerQuotaClient, JunkLinesAreSkippedAndSplitMessagesJoined)
{
    // Before the handshake reply come plain text, an array, an empty line, a byte that is not
    // valid UTF-8 and a reply to an id never asked for. The real reply is then cut in two by a
    // pause, so it can arrive in separate reads.
    FakeAppServer server(
        R"(printf 'garbage\n[1,2]\n\n\377\n{"id":99,"result":{}}\n{"id":1,'; sleep 0.1; printf '"result":{}}\n')");
    ManualClock clock;
    CodexAppServerQuotaClient client(optionsFor(server, clock));
    const std::optional<QuotaSignal> signal = refreshAndWait(client);
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->weeklyUsedPercent, 40);
}

TEST(CodexAppServerQuotaClient, AnAnswerWithoutRateLimitsIsNoFailure)
{
    // The empty result is a valid reply without data. Were it taken as a failure, the back-off
    // would swallow the second refresh and the log would show one read instead of two.
    FakeAppServer server(goodHandshake, R"(printf '{"id":%s,"result":{}}\n' "$id")");
    ManualClock clock;
    CodexAppServerQuotaClient client(optionsFor(server, clock));
    EXPECT_EQ(refreshAndWait(client), std::nullopt);
    EXPECT_EQ(refreshAndWait(client), std::nullopt);
    EXPECT_EQ(server.starts(), 1);
    EXPECT_EQ(server.log().filter("account/rateLimits/read").size(), 2);
}

TEST(CodexAppServerQuotaClient, PushedUpdatesGoToOnUpdateOnly)
{
    // The update follows the handshake reply in the same output, so it reaches the client ahead of
    // the reply to the read. Its 90 must not end up in the answer to the refresh, which is 40.
    FakeAppServer server(
        R"(printf '{"id":1,"result":{}}\n{"method":"account/rateLimits/updated","params":{"rateLimits":{"primary":{"usedPercent":90,"windowDurationMins":10080}}}}\n')");
    ManualClock clock;
    CodexAppServerQuotaClient client(optionsFor(server, clock));
    auto pushed = std::make_shared<std::promise<QuotaSignal>>();
    auto pushedAnswer = pushed->get_future();
    // Setting a promise twice throws, so only the first update is passed on, should there be more.
    auto once = std::make_shared<std::once_flag>();
    client.setOnUpdate(
        [pushed, once](const QuotaSignal& s) { std::call_once(*once, [&] { pushed->set_value(s); }); });
    const std::optional<QuotaSignal> read = refreshAndWait(client);
    ASSERT_EQ(pushedAnswer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(pushedAnswer.get().weeklyUsedPercent, 90);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->weeklyUsedPercent, 40);
}

TEST(CodexAppServerQuotaClient, AnIdleProcessIsStoppedWithoutCountingAsAFailure)
{
    // The server tells a pipe when it is asked to end, by its input closing or by a terminate
    // request.
    const QByteArray tellEnded = R"(echo end > "$(dirname "$0")/ended"; exit 0)";
    FakeAppServer server(goodHandshake, goodRead, "trap '" + tellEnded + "' TERM", tellEnded);
    const QByteArray ended = QFile::encodeName(server.dir.filePath("ended"));
    // The pipe has to exist before the script ends; otherwise the script's redirection would
    // create an ordinary file of that name.
    ASSERT_EQ(::mkfifo(ended.constData(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer appears; the non-blocking flag
    // lets the test open it before the server ends.
    const int endedPipe = ::open(ended.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(endedPipe, 0);
    ManualClock clock;
    CodexAppServerQuotaClient::Options options = optionsFor(server, clock);
    options.idleStopSeconds = 0.05;
    CodexAppServerQuotaClient client(options);
    ASSERT_TRUE(refreshAndWait(client));
    pollfd wait { endedPipe, POLLIN, 0 };
    // Waits for the server's own sign that it is ending, for up to 10 seconds, instead of guessing
    // how long the idle stop takes.
    ASSERT_EQ(::poll(&wait, 1, 10000), 1);
    ::close(endedPipe);
    // No back-off: the next refresh starts the tool again at once.
    ASSERT_TRUE(refreshAndWait(client));
    EXPECT_EQ(server.starts(), 2);
}

TEST(CodexAppServerQuotaClient, NoExecutableMeansNothingUntilTheBackOffEnds)
{
    ManualClock clock;
    std::atomic<int> searches { 0 };
    CodexAppServerQuotaClient::Options options;
    // Counts the searches by reference, so the counter is declared before the client and outlives
    // it.
    options.executableLocator = [&searches] {
        ++searches;
        return std::optional<QString>();
    };
    options.now = clock.now();
    CodexAppServerQuotaClient client(options);
    EXPECT_EQ(refreshAndWait(client), std::nullopt);
    EXPECT_EQ(refreshAndWait(client), std::nullopt);
    EXPECT_EQ(searches, 1);
    // The clock stood still for the first two refreshes, so the second did not search. Exactly 60
    // seconds is already enough for a new search.
    clock.offsetSeconds = 60;
    EXPECT_EQ(refreshAndWait(client), std::nullopt);
    EXPECT_EQ(searches, 2);
}

TEST(CodexExecutableLocator, OnlyFixedPlacesAndFilesNobodyElseCanWrite)
{
    EXPECT_EQ(CodexExecutableLocator::candidates("/home/u"),
        QStringList({ "/usr/local/bin/codex", "/usr/bin/codex", "/home/u/.local/bin/codex" }));
    QTemporaryDir home;
    const QString path = home.filePath(".local/bin/codex");
    QDir().mkpath(home.filePath(".local/bin"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n");
    file.close();
    EXPECT_FALSE(CodexExecutableLocator::isTrustedExecutable(path)); // not executable
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(CodexExecutableLocator::isTrustedExecutable(path));
    // The system folders come before the home folder, so the result can be foretold only on a
    // machine where neither system file exists.
    if (!QFile::exists("/usr/local/bin/codex") && !QFile::exists("/usr/bin/codex")) {
        EXPECT_EQ(CodexExecutableLocator::locate(home.path()), path);
    }
    file.setPermissions(
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::WriteOther);
    EXPECT_FALSE(CodexExecutableLocator::isTrustedExecutable(path));
    file.setPermissions(
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::WriteGroup);
    EXPECT_FALSE(CodexExecutableLocator::isTrustedExecutable(path));
    // A folder has execute bits of its own, so checking those alone would accept it.
    EXPECT_FALSE(CodexExecutableLocator::isTrustedExecutable(home.path())); // a folder
}

TEST(CodexAppServerQuotaParser, MessagesAndIds)
{
    const QDateTime at = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
    struct Case {
        const char* line;
        std::optional<double> weekly;
        bool found;
    };
    // A missing limitId is accepted but a different one is not. A window counts as weekly by its
    // length: 300 minutes does not, which gives a signal without a weekly figure, and 10080 does.
    // A percentage of -1 is unusable and leaves no signal at all.
    const Case cases[] = {
        { R"({"id":2,"result":{"rateLimits":{"limitId":"codex","primary":{"usedPercent":5,"windowDurationMins":10080}}}})",
            5, true },
        { R"({"id":2,"result":{"rateLimits":{"primary":{"usedPercent":5,"windowDurationMins":10080}}}})", 5,
            true },
        { R"({"id":2,"result":{"rateLimits":{"limitId":"other","primary":{"usedPercent":5}}}})", std::nullopt,
            false },
        { R"({"method":"account/rateLimits/updated","params":{"rateLimits":{"secondary":{"usedPercent":7,"windowDurationMins":10080}}}})",
            7, true },
        { R"({"method":"other","params":{"rateLimits":{"secondary":{"usedPercent":7}}}})", std::nullopt,
            false },
        // Without a length the secondary window is not taken as weekly here.
        { R"({"result":{"rateLimits":{"primary":{"usedPercent":5,"windowDurationMins":300},"secondary":{"usedPercent":7}}}})",
            std::nullopt, true },
        { R"({"result":{"rateLimits":{"primary":{"usedPercent":-1}}}})", std::nullopt, false },
        { R"({"result":{}})", std::nullopt, false },
        { "not json", std::nullopt, false },
    };
    for (const Case& c : cases) {
        const auto signal = CodexAppServerQuotaParser::parse(QByteArray(c.line), at);
        EXPECT_EQ(signal.has_value(), c.found) << c.line;
        if (signal) {
            EXPECT_EQ(signal->weeklyUsedPercent, c.weekly) << c.line;
            EXPECT_EQ(signal->sampledAt, at);
        }
    }
    // Fractions are cut off rather than rounded, true counts as 1, text is not converted, and a
    // number beyond the integer range gives nothing.
    EXPECT_EQ(CodexAppServerQuotaParser::integer(QJsonValue(2)), 2);
    EXPECT_EQ(CodexAppServerQuotaParser::integer(QJsonValue(2.9)), 2);
    EXPECT_EQ(CodexAppServerQuotaParser::integer(QJsonValue(true)), 1);
    EXPECT_EQ(CodexAppServerQuotaParser::integer(QJsonValue("2")), std::nullopt);
    EXPECT_EQ(CodexAppServerQuotaParser::integer(QJsonValue(1e300)), std::nullopt);
}

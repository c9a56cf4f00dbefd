/*
 * Checks how program arguments become a kind of command line, an option to report and a list of
 * files to open. The table shows that the first option decides the kind, whatever follows it. The
 * second test follows the files, whose relative names are resolved against the folder passed to
 * parse.
 */
#include "core/shell/CommandLine.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(CommandLine, OptionsAreNeverFilesAndTheFirstOneDecides)
{
    using Kind = CommandLine::Kind;
    const struct {
        QStringList arguments;
        Kind kind;
        // Filled for unknownOption and missingValue with the argument as typed, so
        // "-session=1f2e_x" is reported whole; empty for the other kinds.
        QString option;
    } rows[] = {
        { { QStringLiteral("--help") }, Kind::help, {} },
        { { QStringLiteral("notes.md"), QStringLiteral("--help") }, Kind::help, {} },
        { { QStringLiteral("--version") }, Kind::version, {} },
        { { QStringLiteral("--version"), QStringLiteral("--bogus") }, Kind::version, {} },
        { { QStringLiteral("--bogus"), QStringLiteral("--help") }, Kind::unknownOption,
            QStringLiteral("--bogus") },
        { { QStringLiteral("-h") }, Kind::unknownOption, QStringLiteral("-h") },
        { { QStringLiteral("-") }, Kind::unknownOption, QStringLiteral("-") },
        { { QStringLiteral("--help=all") }, Kind::unknownOption, QStringLiteral("--help=all") },
        { { QStringLiteral("--"), QStringLiteral("--help") }, Kind::start, {} },
        // A session manager restarts a program by the command Qt gave it: "-session <id>".
        { { QStringLiteral("-session"), QStringLiteral("1f2e_x") }, Kind::sessionStart, {} },
        { { QStringLiteral("--session"), QStringLiteral("1f2e_x") }, Kind::sessionStart, {} },
        { { QStringLiteral("notes.md"), QStringLiteral("-session"), QStringLiteral("1f2e_x"),
              QStringLiteral("--bogus") },
            Kind::sessionStart, {} },
        { { QStringLiteral("-session") }, Kind::missingValue, QStringLiteral("-session") },
        { { QStringLiteral("-session"), QString() }, Kind::missingValue, QStringLiteral("-session") },
        { { QStringLiteral("-session=1f2e_x") }, Kind::unknownOption, QStringLiteral("-session=1f2e_x") },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLine commandLine = CommandLine::parse(row.arguments, QStringLiteral("/home/u"));
        EXPECT_EQ(commandLine.kind, row.kind);
        EXPECT_EQ(commandLine.option, row.option);
        // Files named beside a deciding option are dropped: "notes.md --help" leaves a plain
        // reopen request. The start row is left out because its "--help" follows "--" and so is a
        // file.
        if (row.kind != Kind::start) {
            EXPECT_TRUE(commandLine.request.isReopen());
        }
    }
}

TEST(CommandLine, FilesAfterTheEndOfOptionsAreOpenedWhateverTheirName)
{
    EXPECT_TRUE(CommandLine::parse({}, QStringLiteral("/home/u")).request.isReopen());
    EXPECT_TRUE(CommandLine::parse({ QStringLiteral("--") }, QStringLiteral("/home/u")).request.isReopen());
    // Only the first "--" ends the options. The second becomes the file /home/u/--, and "-", an
    // unknown option in the table above, becomes /home/u/-. The file a.md before the marker still
    // counts, and the absolute /tmp/b.md keeps its path.
    const CommandLine commandLine
        = CommandLine::parse({ QStringLiteral("a.md"), QStringLiteral("--"), QStringLiteral("--help"),
                                 QStringLiteral("--"), QStringLiteral("-"), QStringLiteral("/tmp/b.md") },
            QStringLiteral("/home/u"));
    EXPECT_EQ(commandLine.kind, CommandLine::Kind::start);
    EXPECT_EQ(commandLine.request.files,
        (QStringList { QStringLiteral("/home/u/a.md"), QStringLiteral("/home/u/--help"),
            QStringLiteral("/home/u/--"), QStringLiteral("/home/u/-"), QStringLiteral("/tmp/b.md") }));
}

/*
 * Covers a launch request from command-line arguments to its wire form and back: arguments and a
 * working folder give absolute paths, the paths become one line of JSON, and decode returns an
 * equal request or nothing.
 */
#include "core/shell/InstanceRequest.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(InstanceRequest, ArgumentsBecomeAbsolutePathsAndNoArgumentsMeanReopen)
{
    EXPECT_TRUE(InstanceRequest::fromArguments({}, QStringLiteral("/home/u")).isReopen());
    // The empty argument is dropped instead of resolving to the working folder, and ".." is
    // folded, so "/tmp/../etc/a b.md" becomes "/etc/a b.md".
    const InstanceRequest request = InstanceRequest::fromArguments(
        { QStringLiteral("notes.md"), QStringLiteral("/tmp/../etc/a b.md"), QString() },
        QStringLiteral("/home/u"));
    EXPECT_EQ(
        request.files, (QStringList { QStringLiteral("/home/u/notes.md"), QStringLiteral("/etc/a b.md") }));
}

TEST(InstanceRequest, EncodedLinesRoundTrip)
{
    for (const InstanceRequest& request : { InstanceRequest {},
             InstanceRequest {
                 { QStringLiteral("/a/\"quoted\"\nline.md"), QStringLiteral("/b/中文.md") } } }) {
        const QByteArray line = request.encoded();
        EXPECT_TRUE(line.endsWith('\n'));
        // A line feed ends the message, so the one inside the quoted file name has to travel
        // escaped.
        EXPECT_EQ(line.count('\n'), 1);
        EXPECT_EQ(InstanceRequest::decode(line), request);
    }
}

TEST(InstanceRequest, AnythingElseIsRefused)
{
    // The path alone is one byte over maximumEncodedSize, so size is the sole ground for refusal:
    // the JSON is well formed and ends in a line feed.
    const QByteArray tooLong
        = "{\"files\":[\"/" + QByteArray(InstanceRequest::maximumEncodedSize, 'a') + "\"]}\n";
    // The first line lacks nothing but its closing line feed, which marks a message as complete.
    for (const QByteArray& line : { QByteArray("{\"files\":[]}"), QByteArray("[]\n"), QByteArray("{}\n"),
             QByteArray("{\"files\":[\"relative.md\"]}\n"), QByteArray("{\"files\":[1]}\n"),
             QByteArray("{\"files\":\"/a\"}\n"), QByteArray("not json\n"), tooLong })
        EXPECT_FALSE(InstanceRequest::decode(line)) << line.left(40).toStdString();
}

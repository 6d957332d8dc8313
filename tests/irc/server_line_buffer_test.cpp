// Cutting the server's byte stream into lines: line feeds end lines,
// carriage returns vanish, empty lines are not passed on, a line is handed
// on at 899 characters at the latest, and a sink can stop the walk.
#include "irc/server_line_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Collected {
    std::vector<std::string> lines;
    int stopAfter = -1; // stop the walk after this many lines
};

int Collect(char *line, void *context)
{
    Collected *c = (Collected *)context;
    c->lines.push_back(line);
    return c->stopAfter < 0 || (int)c->lines.size() < c->stopAfter;
}

std::vector<std::string> Feed(const std::vector<std::string> &chunks, ServerLineBuffer *buffer = nullptr)
{
    ServerLineBuffer own;
    if (!buffer) {
        ClearServerLineBuffer(&own);
        buffer = &own;
    }
    Collected c;
    for (const std::string &chunk : chunks) FeedServerLineBytes(buffer, chunk.data(), (int)chunk.size(), Collect, &c);
    return c.lines;
}

TEST(ServerLineBuffer, LinesAcrossReadsWithCarriageReturnsAndEmptyLines)
{
    struct Case {
        const char *name;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    } cases[] = {
        {"one line", {"PING :a\r\n"}, {"PING :a"}},
        {"two in one read", {":s 001 me :hi\r\n:s 002 me :x\n"}, {":s 001 me :hi", ":s 002 me :x"}},
        {"split over reads", {":s NOTI", "CE me :he", "llo\r", "\n"}, {":s NOTICE me :hello"}},
        {"CR anywhere vanishes", {"a\rb\r\rc\n"}, {"abc"}},
        {"empty lines are not passed on", {"\n\r\n\nx\n\n"}, {"x"}},
        {"no line feed yet", {"partial"}, {}},
        {"NUL bytes are dropped", {std::string("a\0b\n", 4)}, {"ab"}},
    };
    for (const Case &c : cases) EXPECT_EQ(c.lines, Feed(c.chunks)) << c.name;
}

TEST(ServerLineBuffer, LongLineArrivesInPiecesOf899)
{
    std::string longLine(1200, 'x');
    std::vector<std::string> lines = Feed({longLine + "\r\n"});
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(std::string(899, 'x'), lines[0]);
    EXPECT_EQ(std::string(301, 'x'), lines[1]);

    // 898 characters still make one line; 899 are handed on at once and the
    // line feed after them ends an empty line.
    EXPECT_EQ(std::vector<std::string>{std::string(898, 'y')}, Feed({std::string(898, 'y') + "\n"}));
    EXPECT_EQ(std::vector<std::string>{std::string(899, 'z')}, Feed({std::string(899, 'z') + "\n"}));
}

TEST(ServerLineBuffer, SinkStopsTheWalkAndTheRestIsNotHandedOn)
{
    ServerLineBuffer buffer;
    ClearServerLineBuffer(&buffer);
    Collected c;
    c.stopAfter = 1;
    const char bytes[] = "first\nsecond\nthird\n";
    EXPECT_EQ(0, FeedServerLineBytes(&buffer, bytes, sizeof bytes - 1, Collect, &c));
    EXPECT_EQ(std::vector<std::string>{"first"}, c.lines);
}

} // namespace

/*
 * Checks which texts JsonReader accepts and how members are read back from the result. Parse takes
 * any JSON value and ParseObject only objects; both give an empty result, which tests as false,
 * for text they refuse. The tests share no state and can run in any order.
 */
#include "platform/net/JsonReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cd {
namespace {

TEST(JsonReaderTest, ObjectMembersKeepDocumentOrder) {
    const auto doc = JsonReader::ParseObject(R"({"zeta": 1, "alpha": 2, "mid": 3, "Beta": 4})");
    ASSERT_TRUE(doc);
    std::vector<std::string> keys;
    // The keys are neither in alphabetical order nor in its reverse, so a sorted container would
    // fail here.
    for (auto it = doc->begin(); it != doc->end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "Beta"}));
}

TEST(JsonReaderTest, MalformedTextGivesNothing) {
    // In the \xc3\x28 case the first byte opens a two-byte UTF-8 character that the second cannot
    // complete.
    for (const char* text : {"", "{", "{\"a\":}", "{'a': 1}", "nul", "{\"a\": 1,}", "\xff\xfe",
                             "{\"a\": \"\xc3\x28\"}", "[1, 2", "{} trailing"}) {
        EXPECT_FALSE(JsonReader::Parse(text)) << text;
    }
}

TEST(JsonReaderTest, ParseObjectRefusesOtherValues) {
    EXPECT_TRUE(JsonReader::Parse("[1, 2]"));
    for (const char* text : {"[1, 2]", "\"text\"", "42", "true", "null"})
        EXPECT_FALSE(JsonReader::ParseObject(text)) << text;
    EXPECT_TRUE(JsonReader::ParseObject("{}"));
}

TEST(JsonReaderTest, NestingDeeperThanTheLimitIsRefused) {
    const std::string ok =
        std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']');
    EXPECT_TRUE(JsonReader::Parse(ok));
    // So many levels could exhaust the stack of a parser that recurses without a limit.
    const std::string deep(200000, '[');
    EXPECT_FALSE(JsonReader::Parse(deep + std::string(200000, ']')));
    // Brackets inside strings are text, not nesting.
    const std::string inString = "{\"a\": \"" + std::string(1000, '[') + "\"}";
    EXPECT_TRUE(JsonReader::ParseObject(inString));
    // The escaped quote does not end the string, so the four brackets after it are still text.
    const std::string escapedQuote = R"({"a": "\"[[[[", "b": [1]})";
    EXPECT_TRUE(JsonReader::ParseObject(escapedQuote));
}

TEST(JsonReaderTest, FindLooksUpMembersOfObjectsOnly) {
    const auto doc = JsonReader::Parse(R"({"a": {"b": 1}, "list": [1]})");
    ASSERT_TRUE(doc);
    ASSERT_NE(JsonReader::Find(*doc, "a"), nullptr);
    EXPECT_EQ(*JsonReader::Find(*JsonReader::Find(*doc, "a"), "b"), 1);
    EXPECT_EQ(JsonReader::Find(*doc, "A"), nullptr);
    EXPECT_EQ(JsonReader::Find(*JsonReader::Find(*doc, "list"), "a"), nullptr);
}

}  // namespace
}  // namespace cd

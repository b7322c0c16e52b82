/*
 * Feeds short literal texts to Json and checks what it accepts, how deep it lets values nest and
 * how members are found. A refused text gives a result that tests as false, so each test asserts
 * the document before it goes through it. No state passes between the tests.
 */
#include "platform/net/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cd {
namespace {

TEST(JsonTest, ObjectMembersKeepDocumentOrder) {
    const auto doc = Json::ParseObject(R"({"zeta": 1, "alpha": 2, "mid": 3, "Beta": 4})");
    ASSERT_TRUE(doc);
    std::vector<std::string> keys;
    for (auto it = doc->begin(); it != doc->end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "Beta"}));
}

TEST(JsonTest, MalformedTextGivesNothing) {
    for (const char* text : {"", "{", "{\"a\":}", "{'a': 1}", "nul", "{\"a\": 1,}", "\xff\xfe",
                             "{\"a\": \"\xc3\x28\"}", "[1, 2", "{} trailing"}) {
        EXPECT_FALSE(Json::Parse(text)) << text;
    }
}

TEST(JsonTest, ParseObjectRefusesOtherValues) {
    EXPECT_TRUE(Json::Parse("[1, 2]"));
    // All five are valid JSON, so they are refused only because the top level is not an object.
    for (const char* text : {"[1, 2]", "\"text\"", "42", "true", "null"})
        EXPECT_FALSE(Json::ParseObject(text)) << text;
    EXPECT_TRUE(Json::ParseObject("{}"));
}

TEST(JsonTest, NestingDeeperThanTheLimitIsRefused) {
    // Exactly kMaxDepth levels must pass, so the limit itself is still allowed.
    const std::string ok = std::string(Json::kMaxDepth, '[') + std::string(Json::kMaxDepth, ']');
    EXPECT_TRUE(Json::Parse(ok));
    const std::string deep(200000, '[');
    // The brackets balance, so depth is the only reason to refuse this text.
    EXPECT_FALSE(Json::Parse(deep + std::string(200000, ']')));
    // Brackets inside strings are text, not nesting.
    const std::string inString = "{\"a\": \"" + std::string(1000, '[') + "\"}";
    EXPECT_TRUE(Json::ParseObject(inString));
    const std::string escapedQuote = R"({"a": "\"[[[[", "b": [1]})";
    EXPECT_TRUE(Json::ParseObject(escapedQuote));
}

TEST(JsonTest, FindLooksUpMembersOfObjectsOnly) {
    const auto doc = Json::Parse(R"({"a": {"b": 1}, "list": [1]})");
    ASSERT_TRUE(doc);
    ASSERT_NE(Json::Find(*doc, "a"), nullptr);
    EXPECT_EQ(*Json::Find(*Json::Find(*doc, "a"), "b"), 1);
    // Keys are compared with their case, and a miss gives a null pointer.
    EXPECT_EQ(Json::Find(*doc, "A"), nullptr);
    // "list" holds an array; looking up a name in it also gives null instead of failing.
    EXPECT_EQ(Json::Find(*Json::Find(*doc, "list"), "a"), nullptr);
}

}  // namespace
}  // namespace cd

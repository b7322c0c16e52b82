// The quick JSON reader builds exactly the library's document (same keys in
// the same order, same number types) or declines, on every shipped file and
// on the corners of the grammar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/FastJson.h"

namespace cd::test {
namespace {

using Json = nlohmann::ordered_json;

// dump() tells 1 from 1.0 and -0 from -0.0, which == does not.
std::string LibraryDump(const std::string& text) {
    return Json::parse(text).dump();
}

TEST(FastJson, EveryShippedFileReadsAsTheLibraryReadsIt) {
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(CITYDRIVE_ASSETS_DIR)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        Json fast;
        ASSERT_TRUE(FastParseJson(ss.str(), fast)) << e.path();
        EXPECT_EQ(fast.dump(), LibraryDump(ss.str())) << e.path();
        ++files;
    }
    EXPECT_GT(files, 20);
}

TEST(FastJson, GrammarCornersMatchTheLibrary) {
    const char* texts[] = {
        "{}",
        "[]",
        " \t\r\n{ \"a\" : [ 1 , -2 , 0 , -0 , 3.5 , -0.0 , 1e3 , 2E-2 , 1.5e+2 ] } \n",
        R"({"b": 1, "a": 2, "b": 3})",  // a repeated key keeps its place, takes the last value
        R"({"t": true, "f": false, "n": null, "e": "", "s": "a\"b\\c\/d\b\f\n\r\t"})",
        "[[[[]]], {\"x\": {\"y\": {}}}]",
        "18446744073709551615",  // largest unsigned
        "-9223372036854775808",  // smallest signed
        "0.1",
        "123456789.123456789e-5",
        "\"plain\"",
    };
    for (const char* t : texts) {
        Json fast;
        ASSERT_TRUE(FastParseJson(t, fast)) << t;
        EXPECT_EQ(fast.dump(), LibraryDump(t)) << t;
    }
}

TEST(FastJson, DeclinesFaultsAndWhatItDoesNotReadItself) {
    const char* texts[] = {
        "",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "[1 2]",
        "01",
        "1.",
        ".5",
        "1e",
        "-",
        "+1",
        "tru",
        "nul",
        "[true false]",
        "{} {}",
        "'a'",
        "{a: 1}",
        "\"a\\x\"",
        "\"open",
        "1e400",
        "-1e400",
        "\"\\u00e9\"",
        "\"\xc3\xa9\"",
        "\"a\tb\"",
        "\xef\xbb\xbf{}",
        "18446744073709551616",
        "-9223372036854775809",
    };
    for (const char* t : texts) {
        Json fast = "untouched";
        EXPECT_FALSE(FastParseJson(t, fast)) << t;
        EXPECT_EQ(fast, "untouched") << t;
    }
}

}  // namespace
}  // namespace cd::test

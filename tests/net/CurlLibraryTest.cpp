// libcurl comes into the process with the first request, not with the
// program: checked in a fresh process of its own (a death-test child), where
// nothing has sent a request before.
#include "platform/net/CurlLibrary.h"

#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "platform/net/HttpRequest.h"

namespace cd {
namespace {

bool CurlMapped() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libcurl"))
                *static_cast<bool*>(out) = true;
            return 0;
        },
        &found);
    return found;
}

// Exit 0 when the library was absent before the request and there after.
[[noreturn]] void FirstRequestLoadsCurl() {
    if (CurlMapped() || CurlLibrary::Loaded()) std::_Exit(1);
    HttpRequestDef def;
    def.url = "http://127.0.0.1:1/";  // nothing listens: a quick network error
    def.timeoutSeconds = 2;
    HttpRequest request(def);
    const HttpState state = request.SendAndWait();
    if (state != HttpState::NetworkError) std::_Exit(2);
    std::_Exit(CurlMapped() && CurlLibrary::Loaded() ? 0 : 3);
}

TEST(CurlLibrary, IsLoadedByTheFirstRequestAndNotBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh exec of this binary
    EXPECT_EXIT(FirstRequestLoadsCurl(), ::testing::ExitedWithCode(0), "");
    EXPECT_NE(CurlLibrary::Get(), nullptr) << CurlLibrary::LoadError();
}

}  // namespace
}  // namespace cd

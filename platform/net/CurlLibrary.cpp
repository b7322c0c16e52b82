/*
 * Opens libcurl at run time, looks up the functions by name and hands out the filled table only if
 * every step succeeded. Get() runs Load() once; table, error text and flag share one static, so a
 * failure is final and later calls return nullptr again.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace cd {
namespace {

struct Loading {
    std::once_flag once;
    CurlLibrary library;
    std::string error;
    // Atomic because Loaded() reads it without going through the once_flag.
    std::atomic<bool> loaded{false};
};

Loading& State() {
    static Loading state;
    return state;
}

template <class Fn>
bool Bind(void* handle, const char* name, Fn& fn, std::string& error) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    // Keeps the first missing name: if curl_easy_reset and curl_multi_init are both absent, the
    // error names curl_easy_reset.
    if (fn == nullptr && error.empty()) {
        error = "libcurl has no ";
        error += name;
    }
    return fn != nullptr;
}

void Load(Loading& s) {
    // The soname of libcurl 7.16 and later, whatever TLS library it was built with.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        s.error = std::string("libcurl could not be loaded: ") + (why ? why : "unknown error");
        return;
    }
    CurlLibrary& c = s.library;
    CURLcode (*global_init)(long) = nullptr;
    bool ok = Bind(handle, "curl_global_init", global_init, s.error);
    // &= does not short-circuit, so the remaining lookups still run after one fails.
    ok &= Bind(handle, "curl_easy_init", c.easy_init, s.error);
    ok &= Bind(handle, "curl_easy_cleanup", c.easy_cleanup, s.error);
    ok &= Bind(handle, "curl_easy_reset", c.easy_reset, s.error);
    ok &= Bind(handle, "curl_easy_setopt", c.easy_setopt, s.error);
    ok &= Bind(handle, "curl_easy_getinfo", c.easy_getinfo, s.error);
    ok &= Bind(handle, "curl_easy_perform", c.easy_perform, s.error);
    ok &= Bind(handle, "curl_easy_strerror", c.easy_strerror, s.error);
    ok &= Bind(handle, "curl_multi_init", c.multi_init, s.error);
    ok &= Bind(handle, "curl_multi_add_handle", c.multi_add_handle, s.error);
    ok &= Bind(handle, "curl_multi_remove_handle", c.multi_remove_handle, s.error);
    ok &= Bind(handle, "curl_multi_perform", c.multi_perform, s.error);
    ok &= Bind(handle, "curl_multi_info_read", c.multi_info_read, s.error);
    if (!ok) return;
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        s.error = "libcurl could not be initialised";
        return;
    }
    // Set last, so a table with missing functions or an uninitialised library is never handed out.
    s.loaded = true;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    Loading& s = State();
    // Threads arriving during the first load wait here until it ends.
    std::call_once(s.once, [&s] { Load(s); });
    return s.loaded ? &s.library : nullptr;
}

const std::string& CurlLibrary::LoadError() {
    return State().error;
}

bool CurlLibrary::Loaded() {
    return State().loaded;
}

}  // namespace cd

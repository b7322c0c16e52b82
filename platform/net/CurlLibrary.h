#pragma once
// CurlLibrary: libcurl, loaded when the first HTTP request needs it instead
// of at the program's start (with its TLS, name and compression libraries it
// is some thirty shared objects). Internal to platform/net; only the
// functions the HTTP client calls. Loading is thread-safe and happens once;
// the library then stays for the life of the process.
#include <curl/curl.h>

#include <string>

namespace cd {

struct CurlLibrary {
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    void (*easy_reset)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;

    // The library, loaded and globally initialised on the first call;
    // nullptr when it cannot be loaded (LoadError() says why).
    static const CurlLibrary* Get();
    static const std::string& LoadError();
    // True once Get() has loaded it (for the start figures and tests).
    static bool Loaded();
};

}  // namespace cd

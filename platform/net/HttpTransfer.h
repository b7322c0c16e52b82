#pragma once
// HttpTransfer: the libcurl state behind one HttpRequest. Internal to
// platform/net: HttpRequest owns it, HttpClient drives it while it is
// registered for an asynchronous send.
#include "platform/net/CurlLibrary.h"

#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/HttpRequest.h"

namespace cd {

struct HttpTransfer {
    HttpRequestDef def;
    CURL* easy = nullptr;
    HttpState state = HttpState::NotSent;
    long responseCode = 0;
    std::string error;
    std::string body;
    // Last status line seen ("HTTP/1.1 404 Not Found"); redirects overwrite it.
    std::string statusLine;
    bool overCap = false;
    char curlError[CURL_ERROR_SIZE] = {};
    std::function<void()> onDone;
    // Registration with HttpClient while an asynchronous send runs; 0 when none.
    std::uint64_t clientId = 0;
    // The easy handle is attached to the pool's multi handle.
    bool inMulti = false;

    ~HttpTransfer();
    // Resets the outcome and configures the easy handle for a new exchange.
    // False (state NetworkError, error set) when libcurl refused the set-up.
    bool Prepare();
    // Turns libcurl's result into the final state, error text and code.
    void Finish(CURLcode result);

    // Registration with the asynchronous pool (implemented by HttpClient).
    // Registers the transfer; `ready` is the result of Prepare(). A transfer
    // that is not ready (or that libcurl refuses) completes at the next poll.
    static void StartAsync(HttpTransfer* transfer, bool ready);
    static void CancelAsync(HttpTransfer* transfer);
};

}  // namespace cd

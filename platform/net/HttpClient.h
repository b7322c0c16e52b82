#pragma once
// HttpClient: the pool of asynchronous HTTP transfers (one curl multi handle).
// Poll() advances every transfer without blocking and runs the completion
// handlers of the requests that finished, on the calling (main) thread. Call
// it once per frame; HttpRequest::IsDone() calls it too.
#include <cstddef>

namespace cd {

class HttpRequest;

class HttpClient {
  public:
    // Advances the transfers and delivers completions. A call made from
    // inside a completion handler returns at once.
    static void Poll();
    // Number of asynchronous transfers still in progress.
    static size_t ActiveCount();
};

}  // namespace cd

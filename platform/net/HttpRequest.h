#pragma once
// HttpRequest: one HTTP GET on libcurl, either blocking (SendAndWait) or
// asynchronous (Send, then HttpClient::Poll on the main loop delivers the
// completion). Certificate checks are always on, only http and https are
// spoken (redirects included), redirects are limited and the body is capped.
//
// States: NotSent -> InProgress -> Done | HttpError | NetworkError.
//   Done         the server answered with a status below 400.
//   HttpError    the server answered with a status of 400 or more; Error()
//                holds the status line ("HTTP/1.1 404 Not Found"), the body
//                is kept.
//   NetworkError no usable answer: no connection, time-out, TLS failure, too
//                many redirects, body over the size cap. Error() says which.
//
// Lifetime: a request is neither copied nor moved (callers hold it by
// pointer while it runs). Destroying a request that is still in progress
// cancels the transfer and its completion handler never runs. Main thread
// only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace cd {

struct HttpTransfer;

enum class HttpState { NotSent, InProgress, Done, HttpError, NetworkError };

// What to fetch and the limits of the exchange.
struct HttpRequestDef {
    std::string url;
    // Whole exchange (connect, send, receive), in seconds. 0 means no limit.
    double timeoutSeconds = 10.0;
    // Redirects followed before the request fails.
    int maxRedirects = 5;
    // Largest body accepted, in bytes; a larger one fails the request.
    size_t maxBodyBytes = 8u * 1024u * 1024u;
};

class HttpRequest {
  public:
    explicit HttpRequest(HttpRequestDef def);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // A GET of `url` with the default limits.
    static std::unique_ptr<HttpRequest> Get(std::string url);

    const std::string& Url() const;
    // Time-out of the whole exchange in seconds; takes effect at the next send.
    void SetTimeout(double seconds);
    double Timeout() const;

    // Sends and waits on the calling thread until the request has finished
    // (success, error or time-out); returns the final state. Refused (state
    // unchanged) while an asynchronous send of this request is in progress.
    // With a blocking-wait hook set (AppServices, the window's event pump) the
    // exchange runs on a helper thread and the hook is called meanwhile.
    HttpState SendAndWait();
    // Starts the transfer and returns at once. HttpClient::Poll (or IsDone)
    // drives it; `onDone` runs inside that poll once the request has finished.
    // Refused while the request is already in progress.
    void Send(std::function<void()> onDone = {});

    HttpState State() const;
    // True once the request has finished, whatever the outcome. While the
    // request is in progress this also drives the pending transfers, so a
    // routine that polls IsDone() every frame needs nothing else.
    bool IsDone();
    bool IsHttpError() const;
    bool IsNetworkError() const;
    // The final HTTP status, or 0 when no answer was received.
    long ResponseCode() const;
    // Empty on success; otherwise what went wrong, in one line.
    const std::string& Error() const;
    // The body received (also kept for an HttpError answer).
    const std::string& Text() const;
    std::span<const std::uint8_t> Bytes() const;

  private:
    std::unique_ptr<HttpTransfer> transfer_;
};

}  // namespace cd

/*
 * Configures a libcurl easy handle for one GET, collects the answer and turns the result into a
 * final state. Prepare must succeed before the exchange runs, and Finish comes after it. In
 * between, libcurl calls OnHeader and OnBody, which reach the transfer through the pointer set as
 * their user data, so the transfer must stay at its address meanwhile.
 */
#include "platform/net/HttpTransfer.h"

#include <cmath>

namespace cd {
namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    const size_t bytes = size * count;
    // Answers without a Content-Length (chunked, close-delimited) are only
    // caught here; returning a short count makes libcurl abort the transfer.
    if (transfer->body.size() + bytes > transfer->def.maxBodyBytes) {
        // Tells Finish the real cause, since libcurl itself reports this abort only as a write
        // error. A body of exactly maxBodyBytes is still accepted.
        transfer->overCap = true;
        return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Gets one header line per call, without a terminating null. Lines other than status lines are
// ignored but still counted as consumed, as a short count would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        transfer->statusLine = std::string(line);
        // A new response (after a redirect) starts a new body.
        transfer->body.clear();
    }
    return bytes;
}

std::string BodyCapText(size_t cap) {
    return "Response body larger than the limit of " + std::to_string(cap) + " bytes";
}

}  // namespace

HttpTransfer::~HttpTransfer() {
    if (easy != nullptr) CurlLibrary::Get()->easy_cleanup(easy);
}

bool HttpTransfer::Prepare() {
    const CurlLibrary* curl = CurlLibrary::Get();
    state = HttpState::InProgress;
    responseCode = 0;
    error.clear();
    body.clear();
    statusLine.clear();
    overCap = false;
    // Finish prefers this buffer when it is not empty, so text from an earlier exchange must not
    // remain.
    curlError[0] = '\0';
    if (curl == nullptr) {
        state = HttpState::NetworkError;
        error = "HTTP client could not be created: " + CurlLibrary::LoadError();
        return false;
    }
    if (easy == nullptr) easy = curl->easy_init();
    if (easy == nullptr) {
        state = HttpState::NetworkError;
        error = "HTTP client could not be created";
        return false;
    }
    // The handle is reused between sends; the reset drops its old options but keeps live
    // connections, so every option is set again below.
    curl->easy_reset(easy);

    // Rounded up because 0 means no limit: 0.0004 s becomes 1 ms, where truncation would give 0.
    const long timeoutMs =
        def.timeoutSeconds > 0 ? static_cast<long>(std::ceil(def.timeoutSeconds * 1000.0)) : 0;
    bool ok = true;
    // Remembers a failure: once one option is refused, ok stays false whatever the later ones
    // return.
    auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
    set(curl->easy_setopt(easy, CURLOPT_URL, def.url.c_str()));
    set(curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L));
    set(curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs));
    set(curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs));
    set(curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl->easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(def.maxRedirects)));
    set(curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                          static_cast<curl_off_t>(def.maxBodyBytes)));
    set(curl->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl->easy_setopt(easy, CURLOPT_USERAGENT, "CityDrive"));
    set(curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl->easy_setopt(easy, CURLOPT_WRITEDATA, this));
    set(curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader));
    set(curl->easy_setopt(easy, CURLOPT_HEADERDATA, this));
    set(curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError));
    set(curl->easy_setopt(easy, CURLOPT_PRIVATE, this));
    if (!ok) {
        state = HttpState::NetworkError;
        error = "HTTP request could not be set up for " + def.url;
        return false;
    }
    return true;
}

void HttpTransfer::Finish(CURLcode result) {
    const CurlLibrary* curl = CurlLibrary::Get();
    // Read before the outcome is judged, so a body over the cap can end as NetworkError with
    // response code 200.
    curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
    // The first test catches a body that grew past the cap, the second a size announced as too
    // large. Both precede the general failure branch to give the clearer text.
    if (overCap || result == CURLE_FILESIZE_EXCEEDED) {
        state = HttpState::NetworkError;
        error = BodyCapText(def.maxBodyBytes);
        body.clear();
        return;
    }
    if (result != CURLE_OK) {
        state = HttpState::NetworkError;
        error = curlError[0] != '\0' ? std::string(curlError) : curl->easy_strerror(result);
        body.clear();
        return;
    }
    // An HTTP error status still arrives here as CURLE_OK: 404 gives HttpError with the body kept,
    // 399 gives Done.
    if (responseCode >= 400) {
        state = HttpState::HttpError;
        error = !statusLine.empty() ? statusLine : "HTTP " + std::to_string(responseCode);
        return;
    }
    state = HttpState::Done;
}

}  // namespace cd

/*
 * Runs one GET, either to its end before returning or through the shared pool, and exposes the
 * outcome. Limits, state and body live in the owned transfer: a send prepares it, the exchange
 * fills it, and the accessors read it. A non-zero clientId marks a pooled send and makes both send
 * methods return early.
 */
#include "platform/net/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransfer.h"
#include "platform/services/AppServices.h"

namespace cd {

HttpRequest::HttpRequest(HttpRequestDef def) : transfer_(std::make_unique<HttpTransfer>()) {
    transfer_->def = std::move(def);
}

HttpRequest::~HttpRequest() {
    if (transfer_->clientId != 0) HttpTransfer::CancelAsync(transfer_.get());
}

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    HttpRequestDef def;
    def.url = std::move(url);
    return std::make_unique<HttpRequest>(std::move(def));
}

const std::string& HttpRequest::Url() const {
    return transfer_->def.url;
}
void HttpRequest::SetTimeout(double seconds) {
    transfer_->def.timeoutSeconds = seconds;
}
double HttpRequest::Timeout() const {
    return transfer_->def.timeoutSeconds;
}

HttpState HttpRequest::SendAndWait() {
    // While the pool has this transfer registered, its easy handle may be in use, so Prepare must
    // not reset it.
    if (transfer_->clientId != 0) return transfer_->state;
    if (!transfer_->Prepare()) return transfer_->state;
    if (!AppServices::HasBlockingWaitHook()) {
        transfer_->Finish(CurlLibrary::Get()->easy_perform(transfer_->easy));
        return transfer_->state;
    }
    // The exchange runs on a thread of its own, which alone touches the easy
    // handle; this thread keeps the window answering until it is over.
    std::atomic<bool> over{false};
    CURLcode result = CURLE_OK;
    std::thread exchange([&] {
        result = CurlLibrary::Get()->easy_perform(transfer_->easy);
        over = true;
    });
    while (!over) {
        AppServices::WhileBlocked();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // The thread refers to locals of this call and to the easy handle, so it must end before
    // Finish queries that handle.
    exchange.join();
    transfer_->Finish(result);
    return transfer_->state;
}

void HttpRequest::Send(std::function<void()> onDone) {
    if (transfer_->clientId != 0) return;
    transfer_->onDone = std::move(onDone);
    // A failed set-up is not returned to the caller; it is handed on, so that onDone reports it
    // from a poll.
    const bool ready = transfer_->Prepare();
    HttpTransfer::StartAsync(transfer_.get(), ready);
}

HttpState HttpRequest::State() const {
    return transfer_->state;
}

bool HttpRequest::IsDone() {
    // The poll may complete this very request, so the state is read again below.
    if (transfer_->state == HttpState::InProgress) HttpClient::Poll();
    return transfer_->state != HttpState::NotSent && transfer_->state != HttpState::InProgress;
}

bool HttpRequest::IsHttpError() const {
    return transfer_->state == HttpState::HttpError;
}
bool HttpRequest::IsNetworkError() const {
    return transfer_->state == HttpState::NetworkError;
}
long HttpRequest::ResponseCode() const {
    return transfer_->responseCode;
}
const std::string& HttpRequest::Error() const {
    return transfer_->error;
}
const std::string& HttpRequest::Text() const {
    return transfer_->body;
}

// A view into the body, not a copy: the next send clears that string, so do not keep the span.
std::span<const std::uint8_t> HttpRequest::Bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(transfer_->body.data()), transfer_->body.size()};
}

}  // namespace cd

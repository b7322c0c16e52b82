#include "platform/net/HttpRequest.h"

#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransfer.h"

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
    if (transfer_->clientId != 0) return transfer_->state;
    if (transfer_->Prepare()) transfer_->Finish(curl_easy_perform(transfer_->easy));
    return transfer_->state;
}

void HttpRequest::Send(std::function<void()> onDone) {
    if (transfer_->clientId != 0) return;
    transfer_->onDone = std::move(onDone);
    const bool ready = transfer_->Prepare();
    HttpTransfer::StartAsync(transfer_.get(), ready);
}

HttpState HttpRequest::State() const {
    return transfer_->state;
}

bool HttpRequest::IsDone() {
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

std::span<const std::uint8_t> HttpRequest::Bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(transfer_->body.data()), transfer_->body.size()};
}

}  // namespace cd

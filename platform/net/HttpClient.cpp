#include "platform/net/HttpClient.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/net/HttpTransfer.h"

namespace cd {
namespace {

// Transfers are found by registration id, never by pointer, so a request
// destroyed inside another request's completion handler is skipped rather
// than followed.
struct TransferPool {
    CURLM* multi = nullptr;
    std::uint64_t nextId = 1;
    std::unordered_map<std::uint64_t, HttpTransfer*> live;
    std::vector<std::uint64_t> finished;
    bool polling = false;
};

// Never destroyed: requests held in static storage may outlive the pool.
TransferPool& Pool() {
    static auto* pool = new TransferPool;
    return *pool;
}

struct PollGuard {
    bool& flag;
    explicit PollGuard(bool& f) : flag(f) { flag = true; }
    ~PollGuard() { flag = false; }
};

}  // namespace

void HttpTransfer::StartAsync(HttpTransfer* transfer, bool ready) {
    TransferPool& pool = Pool();
    transfer->clientId = pool.nextId++;
    pool.live[transfer->clientId] = transfer;
    if (ready) {
        if (pool.multi == nullptr) pool.multi = CurlLibrary::Get()->multi_init();
        if (pool.multi != nullptr &&
            CurlLibrary::Get()->multi_add_handle(pool.multi, transfer->easy) == CURLM_OK) {
            transfer->inMulti = true;
            return;
        }
        transfer->state = HttpState::NetworkError;
        transfer->error = "HTTP request could not be started for " + transfer->def.url;
    }
    pool.finished.push_back(transfer->clientId);
}

void HttpTransfer::CancelAsync(HttpTransfer* transfer) {
    TransferPool& pool = Pool();
    pool.live.erase(transfer->clientId);
    if (transfer->inMulti) CurlLibrary::Get()->multi_remove_handle(pool.multi, transfer->easy);
    transfer->inMulti = false;
    transfer->clientId = 0;
    transfer->onDone = {};
    if (transfer->state == HttpState::InProgress) transfer->state = HttpState::NotSent;
}

void HttpClient::Poll() {
    TransferPool& pool = Pool();
    if (pool.polling) return;
    PollGuard guard(pool.polling);

    // 1. Advance every transfer without blocking and collect the finished ones.
    if (pool.multi != nullptr && !pool.live.empty()) {
        const CurlLibrary* curl = CurlLibrary::Get();
        int running = 0;
        curl->multi_perform(pool.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl->multi_info_read(pool.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode result = msg->data.result;
            HttpTransfer* transfer = nullptr;
            curl->easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
            curl->multi_remove_handle(pool.multi, easy);  // invalidates msg
            if (transfer == nullptr) continue;
            transfer->inMulti = false;
            transfer->Finish(result);
            pool.finished.push_back(transfer->clientId);
        }
    }

    // 2. Deliver completions. Handlers may start, cancel or destroy requests,
    // so walk a copy and look each one up again.
    std::vector<std::uint64_t> due = std::exchange(pool.finished, {});
    for (std::uint64_t id : due) {
        auto it = pool.live.find(id);
        if (it == pool.live.end()) continue;
        HttpTransfer* transfer = it->second;
        pool.live.erase(it);
        transfer->clientId = 0;
        std::function<void()> onDone = std::exchange(transfer->onDone, {});
        if (onDone) onDone();  // may destroy the request: nothing touches it after
    }
}

size_t HttpClient::ActiveCount() {
    return Pool().live.size();
}

}  // namespace cd

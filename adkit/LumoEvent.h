#pragma once
// LumoEvent: a list of handlers taking arguments (none for LumoNotification),
// raised on the main loop: the toolkit's notifications, such as the end of a
// configuration parse, the cross-promotion interstitial's one-text ones and
// the cross-promotion download's lists. Handlers are added and removed by
// token; a handler removed while the list is raised (by an earlier handler)
// is not called.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cd {

template <class... Args>
class LumoEvent {
  public:
    using Token = std::uint64_t;

    Token Add(std::function<void(Args...)> handler) {
        handlers_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    void Remove(Token token) {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }
    void Raise(const Args&... args) {
        std::vector<Token> order;
        order.reserve(handlers_.size());
        for (const auto& h : handlers_)
            order.push_back(h.first);
        for (Token token : order) {
            for (auto& h : handlers_) {
                if (h.first != token) continue;
                std::function<void(Args...)> call = h.second;
                call(args...);
                break;
            }
        }
    }
    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

  private:
    std::vector<std::pair<Token, std::function<void(Args...)>>> handlers_;
    Token next_ = 1;
};

}  // namespace cd

#pragma once
// LumoNotification: a list of handlers without arguments, raised on the main
// loop. Handlers are added and removed by token; a handler removed while the
// list is being raised (by an earlier handler) is not called.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cd {

class LumoNotification {
  public:
    using Token = std::uint64_t;

    // Adds `handler`; the token removes it again.
    Token Add(std::function<void()> handler) {
        handlers_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    // Removes the handler of `token`; unknown tokens (and 0) are ignored.
    void Remove(Token token) {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }
    // Calls every handler in the order added.
    void Raise() {
        std::vector<Token> order;
        order.reserve(handlers_.size());
        for (const auto& h : handlers_)
            order.push_back(h.first);
        for (Token token : order) {
            for (auto& h : handlers_) {
                if (h.first != token) continue;
                std::function<void()> call = h.second;  // the handler may remove itself
                call();
                break;
            }
        }
    }
    size_t Count() const { return handlers_.size(); }

  private:
    std::vector<std::pair<Token, std::function<void()>>> handlers_;
    Token next_ = 1;
};

}  // namespace cd

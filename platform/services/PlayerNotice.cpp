/*
 * Keeps distinct notices in posting order, with one index separating those already taken for
 * display from those still waiting.
 */
#include "platform/services/PlayerNotice.h"

#include <algorithm>
#include <cstdio>

namespace cd {
namespace {
struct State {
    std::vector<std::string> posted;
    size_t shown = 0;  // posted[0..shown) were handed to the window
    bool toStderr = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void PlayerNotice::Post(std::string_view text) {
    State& s = S();
    if (std::find(s.posted.begin(), s.posted.end(), text) != s.posted.end()) return;
    s.posted.emplace_back(text);
    if (s.toStderr) std::fprintf(stderr, "citydrive: %s\n", s.posted.back().c_str());
}

const std::vector<std::string>& PlayerNotice::Posted() {
    return S().posted;
}

std::vector<std::string> PlayerNotice::TakeUnshown() {
    State& s = S();
    // With three posted and `shown` at 2, this returns the third and moves `shown` to 3.
    std::vector<std::string> out(s.posted.begin() + static_cast<long>(s.shown), s.posted.end());
    s.shown = s.posted.size();
    return out;
}

void PlayerNotice::SetStderr(bool on) {
    S().toStderr = on;
}

void PlayerNotice::Clear() {
    // List and index reset together: an old index would point past the emptied list in
    // TakeUnshown. The standard error switch survives.
    S() = State{.posted = {}, .shown = 0, .toStderr = S().toStderr};
}

}  // namespace cd

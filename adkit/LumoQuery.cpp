#include "adkit/LumoQuery.h"

#include <charconv>

#include "platform/services/Random.h"

namespace cd {

std::string LumoQuery::RandomSuffix() {
    // Shortest text that reads back as the same float ("42.17"): no locale,
    // no exponent for this range.
    const float value = Random::Range(0.f, 100.f);
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    return "?random=" + std::string(buf, end);
}

}  // namespace cd

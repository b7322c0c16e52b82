#include "platform/services/Random.h"

#include <algorithm>
#include <random>

namespace cd {
namespace {

struct Generator {
    std::mt19937 engine;
    bool seeded = false;
};

Generator& Shared() {
    static Generator generator;
    return generator;
}

std::uint32_t Next() {
    Generator& generator = Shared();
    if (!generator.seeded) {
        std::random_device entropy;
        generator.engine.seed(entropy());
        generator.seeded = true;
    }
    return static_cast<std::uint32_t>(generator.engine());
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    Generator& generator = Shared();
    generator.engine.seed(seed);
    generator.seeded = true;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Span up to 2^32 - 1. Draws at or above the largest multiple of the span are redrawn,
    // so the remainder is unbiased; at most half of all draws are ever rejected.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        draw = Next();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    // Rounding in the product may step just past an end.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

float Random::Value() {
    constexpr float kSteps = 16777215.0f;  // 2^24 - 1: every step exact in a float
    return static_cast<float>(Next() >> 8) / kSteps;
}

}  // namespace cd

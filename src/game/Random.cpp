/*
 * Seeds a Mersenne Twister from the millisecond of the local day, then draws uniform integers.
 */
#include "game/Random.h"

#include "game/GameTime.h"

#include <cmath>

namespace {

uint32_t MillisecondsOfDay() {
    double day = 0;
    const long long ms = std::llround(std::modf(NowDateTime(), &day) * 86400000.0);
    // Rounding can reach 86400000; the modulo turns it into 0.
    return uint32_t(ms % 86400000);
}

} // namespace

void TClockRandom::Randomize() {
    FEngine.seed(MillisecondsOfDay());
}

uint32_t TClockRandom::Random(uint32_t n) {
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(FEngine);
}

TRandomSource& ProgramRandom() {
    static TClockRandom generator;
    return generator;
}

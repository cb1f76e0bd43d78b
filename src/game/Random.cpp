#include "game/Random.h"

#include <chrono>
#include <ctime>

namespace {

uint32_t MillisecondsOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return uint32_t(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms);
}

TClockRandom& ClockRandom() {
    static TClockRandom generator;
    return generator;
}

TRandomSource* CurrentRandom = nullptr;

} // namespace

void TClockRandom::Randomize() {
    FEngine.seed(MillisecondsOfDay());
}

uint32_t TClockRandom::Random(uint32_t n) {
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(FEngine);
}

TRandomSource& ProgramRandom() {
    return CurrentRandom ? *CurrentRandom : ClockRandom();
}

TRandomSource* SetProgramRandom(TRandomSource* source) {
    TRandomSource* previous = &ProgramRandom();
    CurrentRandom = source;
    return previous;
}

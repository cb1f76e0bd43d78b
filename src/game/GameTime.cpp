/*
 * Reads the program's clocks through one replaceable object: the local date-time as days since
 * 1899-12-30, and steady milliseconds. The system's pair serves until SetProgramClocks puts others
 * in place. Also formats a span's time of day.
 */
#include "game/GameTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

double SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Local time as seconds since 1970-01-01, then days since 1899-12-30.
    constexpr double kUnixEpochDays = 25569.0;
    // to_time_t drops the milliseconds, so they are taken from the same reading.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm_gmtoff, the local offset from UTC in seconds, turns UTC seconds into local ones.
    return kUnixEpochDays + (double(t + local.tm_gmtoff) + double(ms) / 1000.0) / 86400.0;
}

class TSystemClocks : public TClocks {
  public:
    double Now() override { return SystemNow(); }
    int64_t SteadyMilliseconds() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

TClocks* CurrentClocks = nullptr;

TClocks& Clocks() {
    static TSystemClocks system;
    // The system clocks serve while none are set, including after nullptr.
    return CurrentClocks ? *CurrentClocks : system;
}

} // namespace

TClocks* SetProgramClocks(TClocks* clocks) {
    TClocks* previous = CurrentClocks;
    CurrentClocks = clocks;
    return previous;
}

double NowDateTime() {
    return Clocks().Now();
}

int64_t SteadyMilliseconds() {
    return Clocks().SteadyMilliseconds();
}

std::string FormatPlayTime(double days) {
    // The time of day of the span, to the millisecond, as a date-time value is decoded.
    double whole = 0;
    // fabs makes a negative span show its size: -0.25 gives 6:00:00.
    const double fraction = std::fabs(std::modf(days, &whole));
    long long ms = std::llround(fraction * 86400000.0);
    // A fraction just under 1 rounds to a full day, shown as 0:00:00 rather than 24:00:00.
    if (ms >= 86400000LL)
        ms = 0;
    const long long seconds = ms / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

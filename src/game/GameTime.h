#pragma once
// Date-time values as days (the fraction being the time of day), counted from 30 December 1899,
// and the play-time text.

#include <cstdint>
#include <string>

// The clocks the program reads: the local date and time, and a steady clock of milliseconds that
// neither a change of the system's time nor of daylight-saving time moves, on which the play time
// is counted. Tests put clocks of their own in their place.
class TClocks {
  public:
    virtual ~TClocks() = default;
    virtual double Now() = 0;
    virtual int64_t SteadyMilliseconds() = 0;
};

// Puts other clocks in place of the system's (nullptr restores them); returns the ones in use.
TClocks* SetProgramClocks(TClocks* clocks);

// The current local date and time.
double NowDateTime();
// Milliseconds on the steady clock, from an arbitrary start.
int64_t SteadyMilliseconds();

// "h:nn:ss" of the time of day of a span of days: hours without a leading zero, minutes and whole
// seconds with two digits. A span of 25 hours and 3 minutes shows as 1:03:00.
std::string FormatPlayTime(double days);

#pragma once
// Date-time values as days (the fraction being the time of day), counted from 30 December 1899,
// and the play-time text.

#include <string>

// The current local date and time.
double NowDateTime();

// "h:nn:ss" of the time of day of a span of days: hours without a leading zero, minutes and whole
// seconds with two digits. A span of 25 hours and 3 minutes shows as 1:03:00.
std::string FormatPlayTime(double days);

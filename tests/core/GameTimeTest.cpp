// The play time as the time panel shows it, and the clock it is measured with.

#include "game/GameTime.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kSecond = 1.0 / 86400.0;

TEST(GameTime, PlayTimeShowsHoursOfTheDayMinutesAndWholeSeconds) {
    struct TCase {
        double Days;
        const char* Shown;
    };
    const TCase cases[] = {
        {0, "0:00:00"},
        {59.5 * kSecond, "0:00:59"},
        {(3600 + 2 * 60 + 3) * kSecond, "1:02:03"},
        {(9 * 3600 + 59 * 60 + 59) * kSecond, "9:59:59"},
        {10 * 3600 * kSecond, "10:00:00"},
        {(23 * 3600 + 59 * 60 + 59) * kSecond, "23:59:59"},
        // A day or more shows only the time of day.
        {1.0, "0:00:00"},
        {(25 * 3600 + 3 * 60) * kSecond, "1:03:00"},
        {3 + (4 * 3600 + 5 * 60 + 6) * kSecond, "4:05:06"},
        // A date-time is decoded to the millisecond before the seconds are cut.
        {59.9996 * kSecond, "0:01:00"},
        {(86400 - 0.0004) * kSecond, "0:00:00"},
        // A negative value's fraction is its time of day whatever the sign (the clock was put
        // back during the game): -1.25 is 6 in the morning, -0.75 is 6 in the evening.
        {-0.25, "6:00:00"},
        {-1.25, "6:00:00"},
        {-0.75, "18:00:00"},
        {-10 * 60 * kSecond, "0:10:00"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatPlayTime(c.Days), c.Shown) << c.Days;
}

TEST(GameTime, NowCountsLocalDaysSinceTheEndOf1899) {
    const QDateTime local = QDateTime::currentDateTime();
    const double expected = double(QDate(1899, 12, 30).daysTo(local.date())) +
                            double(local.time().msecsSinceStartOfDay()) / 86400000.0;
    EXPECT_NEAR(NowDateTime(), expected, 2 * kSecond);
}

} // namespace

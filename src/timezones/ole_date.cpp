/*
 * Converts between OLE dates, calendar parts and a count of whole seconds from the 1899 epoch, and
 * formats the result. FromDouble and FromParts produce the count; the getters split it again by
 * floor division, so times before the epoch still have hours, minutes and seconds counting
 * forward. Calendar dates pass through a day number based on 1970, shifted by kEpochDays.
 */
#include "timezones/ole_date.h"

#include <cmath>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, which puts the leap day at its end; January and
    // February therefore belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March to July is 153 days, and the pattern repeats every five months. January is month 10
    // here: (153 * 10 + 2) / 5 = 306 days after 1 March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years are 146097 days. Subtracting 719468 makes 1970-01-01 day 0; CivilFromDays adds the
    // same number back.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year, so the two must be changed
// together.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days are taken out before dividing by 365; otherwise late days of the 400 years
    // would land in the following year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// -25569: the epoch lies that many days before 1970-01-01.
const std::int64_t kEpochDays = DaysFromCivil(1899, 12, 30);

// Rounds down where plain division rounds toward zero: -1 second falls in day -1, leaving 86399
// seconds of that day instead of a negative time.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

QString TwoDigits(int v) {
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

OleDate OleDate::FromDouble(double days) {
    // NaN, infinities and days far beyond any calendar (a damaged file) give the
    // epoch rather than an overflow.
    constexpr double kLimitDays = 1e9;
    // Written as a negated "less than" because a comparison with NaN is false, so NaN takes this
    // branch too.
    if (!(std::fabs(days) < kLimitDays)) {
        return OleDate();
    }
    // An OLE date below zero keeps its time of day as a positive fraction
    // counted away from zero: -1.25 is 29 December 1899, 06:00.
    double whole = std::trunc(days);
    double fraction = std::fabs(days - whole);
    // -1.25 gives -86400 + 21600 = -64800. Between -1 and 1 the sign is lost: -0.25 and 0.25 both
    // give 21600.
    std::int64_t seconds = static_cast<std::int64_t>(whole) * kSecondsPerDay;
    seconds += static_cast<std::int64_t>(std::llround(fraction * kSecondsPerDay));
    return OleDate(seconds);
}

OleDate OleDate::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // The time parts are simply added as seconds, so hour 25 becomes 01:00 of the next day.
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays;
    return OleDate(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

double OleDate::ToDouble() const {
    // Undoes FromDouble: -64800 seconds are day -1 with 21600 left over, which the negative branch
    // turns into -1 - 0.25 = -1.25.
    const std::int64_t days = FloorDiv(seconds_, kSecondsPerDay);
    const std::int64_t rest = seconds_ - days * kSecondsPerDay;
    if (days >= 0) {
        return static_cast<double>(days) + static_cast<double>(rest) / kSecondsPerDay;
    }
    // Negative dates: the integer part is the day, the fraction still counts forward in it.
    return static_cast<double>(days) - static_cast<double>(rest) / kSecondsPerDay;
}

void OleDate::Civil(int& year, int& month, int& day) const {
    CivilFromDays(FloorDiv(seconds_, kSecondsPerDay) + kEpochDays, year, month, day);
}

int OleDate::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int OleDate::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int OleDate::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}
int OleDate::Hour() const {
    return static_cast<int>((seconds_ - FloorDiv(seconds_, kSecondsPerDay) * kSecondsPerDay) /
                            3600);
}
int OleDate::Minute() const {
    return static_cast<int>((seconds_ - FloorDiv(seconds_, 3600) * 3600) / 60);
}
int OleDate::Second() const {
    return static_cast<int>(seconds_ - FloorDiv(seconds_, 60) * 60);
}
int OleDate::DayOfWeek() const {
    // 1899-12-30 was a Saturday (6).
    const std::int64_t days = FloorDiv(seconds_, kSecondsPerDay);
    // The second "+ 7) % 7" keeps the remainder positive before the epoch: day -6 gives -1, then
    // 6, then 7, a Sunday.
    return static_cast<int>(((days + 5) % 7 + 7) % 7) + 1;
}

QString FormatOleDate(const OleDate& date, OleDateFormat format,
                      const DateTimeSeparators& separators) {
    const QString& ds = separators.Date;
    const QString& ts = separators.Time;
    int y, m, d;
    const int h = date.Hour();
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 13 shows as 01.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    const QString ampm = h < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    const QString mm = TwoDigits(date.Minute());
    const QString ss = TwoDigits(date.Second());
    switch (format) {
        case OleDateFormat::Time24:
            return TwoDigits(h) + ts + mm + ts + ss;
        case OleDateFormat::Time12:
            return TwoDigits(h12) + ts + mm + ts + ss + u' ' + ampm;
        case OleDateFormat::HourMinute24:
            return TwoDigits(h) + ts + mm;
        case OleDateFormat::HourMinute12:
            return TwoDigits(h12) + ts + mm + u' ' + ampm;
        // The date formats go on to the second switch, so the calendar is worked out only for
        // them.
        default:
            break;
    }
    y = date.Year();
    m = date.Month();
    d = date.Day();
    const QString yyyy = QString::number(y).rightJustified(4, QLatin1Char('0'));
    switch (format) {
        case OleDateFormat::YearMonthDay:
            return yyyy + ds + TwoDigits(m) + ds + TwoDigits(d);
        case OleDateFormat::DayMonthYear:
            return TwoDigits(d) + ds + TwoDigits(m) + ds + yyyy;
        case OleDateFormat::MonthDayYear:
            return TwoDigits(m) + ds + TwoDigits(d) + ds + yyyy;
        default:
            return {};
    }
}

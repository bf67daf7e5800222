#pragma once

#include <QString>
#include <cstdint>

// A date-time as the program keeps it: an OLE Automation date (days since
// 30 December 1899, the time of day as the fraction), held internally as whole
// seconds so that adding minutes or formatting never drifts.
class OleDate {
  public:
    OleDate() = default;

    // Rounds to the nearest second; the carry goes into the date, so
    // 23:59:59.6 becomes the next day's 00:00:00. NaN, infinities and values
    // beyond a billion days give the epoch.
    static OleDate FromDouble(double days);
    static OleDate FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0);
    static OleDate FromSeconds(std::int64_t secondsSinceEpoch) {
        return OleDate(secondsSinceEpoch);
    }

    double ToDouble() const;
    std::int64_t Seconds() const { return seconds_; }

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const;   // 0..23
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;  // 1 = Monday .. 7 = Sunday, as QDate counts

    // Whole date-time moves, so the date rolls over midnight both ways.
    OleDate AddMinutes(std::int64_t minutes) const { return OleDate(seconds_ + minutes * 60); }
    OleDate AddSeconds(std::int64_t seconds) const { return OleDate(seconds_ + seconds); }

    friend bool operator==(const OleDate&, const OleDate&) = default;
    friend auto operator<=>(const OleDate&, const OleDate&) = default;

  private:
    explicit OleDate(std::int64_t seconds) : seconds_(seconds) {}
    void Civil(int& year, int& month, int& day) const;

    std::int64_t seconds_ = 0;  // seconds since 1899-12-30 00:00:00
};

// The patterns the program formats with. "/" and ":" stay as they are.
enum class OleDateFormat {
    Time24,        // "HH:mm:ss"
    Time12,        // "hh:mm:ss AM/PM"
    HourMinute24,  // "HH:mm"
    HourMinute12,  // "hh:mm AM/PM"
    YearMonthDay,  // "yyyy/mm/dd"
    DayMonthYear,  // "dd/mm/yyyy"
    MonthDayYear,  // "mm/dd/yyyy"
};

QString FormatOleDate(const OleDate& date, OleDateFormat format);

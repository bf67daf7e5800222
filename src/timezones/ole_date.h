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

// The date and time separators that the "/" and ":" of the patterns stand for:
// the user's locale's, "/" and ":" where it gives none.
struct DateTimeSeparators {
    QString Date = QStringLiteral("/");
    QString Time = QStringLiteral(":");
    friend bool operator==(const DateTimeSeparators&, const DateTimeSeparators&) = default;
};

// The separators of a locale's numeric date and time patterns in strftime form
// (the C library's D_FMT and T_FMT): the text between the first two fields when
// it is the same between the next two (if there are), is 1 to 4 characters long and holds no
// letter or digit ("%d.%m.%Y" gives "."). "%Y年%m月%d日" separates with words, not
// separators, and keeps the default; so does an empty pattern.
DateTimeSeparators SeparatorsFromPatterns(const QString& datePattern, const QString& timePattern);

// The patterns the program formats with.
enum class OleDateFormat {
    Time24,        // "HH:mm:ss"
    Time12,        // "hh:mm:ss AM/PM"
    HourMinute24,  // "HH:mm"
    HourMinute12,  // "hh:mm AM/PM"
    YearMonthDay,  // "yyyy/mm/dd"
    DayMonthYear,  // "dd/mm/yyyy"
    MonthDayYear,  // "mm/dd/yyyy"
};

QString FormatOleDate(const OleDate& date, OleDateFormat format,
                      const DateTimeSeparators& separators = {});

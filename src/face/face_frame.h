#pragma once

#include <QString>
#include <cstdint>

#include "settings/clock_settings.h"
#include "timezones/ole_date.h"

// What changes from one frame to the next, besides the settings: the window
// compares these to tell whether a frame would differ from the last one shown.
struct FrameInputs {
    OleDate ZoneTime;     // CurrentZoneTime of the frame
    QString WeekdayName;  // full weekday name of ZoneTime in the user's locale
    bool WindowIsActive = false;
    std::int32_t HoverButton = -1;  // -1 away, 0 on the window, 1 close, 2 settings, 3 move

    friend bool operator==(const FrameInputs&, const FrameInputs&) = default;
};

enum class HourPenChoice { AM, PM };

// Everything one frame shows, decided without drawing.
struct FrameModel {
    QString TimeText;
    QString DateText;
    QString NameText;
    std::uint8_t TimeFontSize = 0;
    std::uint8_t SmallFontSize = 0;
    std::int32_t Hour = 0;
    std::int32_t Minute = 0;
    std::int32_t Second = 0;
    float HourSweep = 0;
    float MinuteSweep = 0;
    float SecondSweep = 0;
    HourPenChoice HourPen = HourPenChoice::AM;
    // Left edge, in the button image, of the column to draw; -1 draws no buttons.
    int ButtonColumn = -1;
    bool ScaleShown = false;
    bool FocusRingShown = false;

    friend bool operator==(const FrameModel&, const FrameModel&) = default;
};

inline constexpr double kTimeFontDivisor24 = 5.3333333;
inline constexpr double kTimeFontDivisor12 = 6;
inline constexpr double kSmallFontDivisor = 8;
inline constexpr std::uint8_t kSmallestTextSize = 12;

// 2R / divisor, halves to the even neighbour, then an odd size made even.
std::uint8_t FaceFontSize(std::int32_t clockRadius, double divisor);

// What drawing a text does to it first: sizes below the smallest are raised,
// spaces at both ends removed.
void ApplyDrawTextRules(QString& text, std::uint8_t& fontSize);

// The clock's name as the face shows it: "Default" (exactly) shows the weekday,
// other names their first 8 characters.
QString FaceNameText(const QString& clockName, const QString& weekdayName);

// Column of the button image for a hover state, -1 for none.
int ButtonColumnFor(std::int32_t hoverButton);

// One frame's texts, sizes, sweeps and choices. A DateFormat outside 0 to 2
// keeps `previous`'s date text. The date and time are written with the user's
// locale's `separators`, which stay for the life of the process.
FrameModel ComputeFrame(const ClockSettings& settings, const QString& clockName,
                        const FrameInputs& inputs, const FrameModel& previous,
                        const DateTimeSeparators& separators = {});

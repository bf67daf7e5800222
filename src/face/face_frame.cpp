/*
 * Decides what one frame of the clock shows, without drawing. ComputeFrame turns the settings, the
 * zone time and the window state into a FrameModel: texts are formatted and trimmed, font sizes
 * follow from the clock radius, and time units become ring sweeps. The previous frame is read just
 * for its date text, when the date format is unknown. Since the model holds final values,
 * comparing two models tells what has to be drawn again.
 */
#include "face/face_frame.h"

#include <cmath>

#include "face/button_sprite.h"

namespace {

// Halves go to the even neighbour, as the sizes always have.
double RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) {
        return lower + 1;
    }
    if (fraction < 0.5) {
        return lower;
    }
    // An exact half: 2.5 gives 2 and 3.5 gives 4.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Left 8 characters, without leaving half of a surrogate pair at the end.
QString FirstCharacters(const QString& text, qsizetype count) {
    if (text.size() <= count) {
        return text;
    }
    if (text.at(count - 1).isHighSurrogate()) {
        --count;
    }
    return text.left(count);
}

float SweepOf(int units, float degreesPerUnit) {
    // A new day, hour or minute shows its ring full, never empty.
    return units == 0 ? 360.0f : static_cast<float>(units) * degreesPerUnit;
}

}  // namespace

// The result is even and fits a byte. Radius 100 with divisor 8 gives 25, then 24; anything above
// 255 becomes 254, and a negative size becomes 0.
std::uint8_t FaceFontSize(std::int32_t clockRadius, double divisor) {
    double size = RoundHalfEven(2.0 * clockRadius / divisor);
    if (std::fmod(size, 2.0) != 0) {
        size -= 1;
    }
    if (size < 0) {
        return 0;
    }
    return size > 255 ? 254 : static_cast<std::uint8_t>(size);
}

// Only the space character is trimmed, so tabs stay. A text of nothing but spaces becomes empty,
// as begin runs up to end.
void ApplyDrawTextRules(QString& text, std::uint8_t& fontSize) {
    if (fontSize < kSmallestTextSize) {
        fontSize = kSmallestTextSize;
    }
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ') {
        ++begin;
    }
    while (end > begin && text.at(end - 1) == u' ') {
        --end;
    }
    if (begin != 0 || end != text.size()) {
        text = text.mid(begin, end - begin);
    }
}

QString FaceNameText(const QString& clockName, const QString& weekdayName) {
    if (clockName == QStringLiteral("Default")) {
        return weekdayName;
    }
    return FirstCharacters(clockName, 8);
}

// Hovering the window itself and hovering the move button share the first column; unknown values
// draw no buttons, like -1.
int ButtonColumnFor(std::int32_t hoverButton) {
    switch (hoverButton) {
        case 0:
        case 3:
            return 0;
        case 1:
            return kButtonColumnWidth;
        case 2:
            return 2 * kButtonColumnWidth;
        default:
            return -1;
    }
}

FrameModel ComputeFrame(const ClockSettings& settings, const QString& clockName,
                        const FrameInputs& inputs, const FrameModel& previous,
                        const DateTimeSeparators& separators) {
    const bool hours24 = settings.TimeFormat != 0;
    const OleDate& time = inputs.ZoneTime;
    FrameModel frame;

    if (hours24) {
        frame.TimeText = FormatOleDate(time, OleDateFormat::Time24, separators);
        frame.TimeFontSize = FaceFontSize(settings.ClockRadius, kTimeFontDivisor24);
    } else {
        // "03:07:09 PM" shown as "03:07:09 P".
        frame.TimeText = FormatOleDate(time, OleDateFormat::Time12, separators);
        frame.TimeText.chop(1);
        frame.TimeFontSize = FaceFontSize(settings.ClockRadius, kTimeFontDivisor12);
    }
    frame.SmallFontSize = FaceFontSize(settings.ClockRadius, kSmallFontDivisor);

    switch (settings.DateFormat) {
        case 0:
            frame.DateText = FormatOleDate(time, OleDateFormat::YearMonthDay, separators);
            break;
        case 1:
            frame.DateText = FormatOleDate(time, OleDateFormat::DayMonthYear, separators);
            break;
        case 2:
            frame.DateText = FormatOleDate(time, OleDateFormat::MonthDayYear, separators);
            break;
        default:
            frame.DateText = previous.DateText;
            break;
    }
    frame.NameText = FaceNameText(clockName, inputs.WeekdayName);

    // The model holds the texts and sizes as they are drawn.
    std::uint8_t smallSize = frame.SmallFontSize;
    ApplyDrawTextRules(frame.NameText, smallSize);
    ApplyDrawTextRules(frame.DateText, frame.SmallFontSize);
    ApplyDrawTextRules(frame.TimeText, frame.TimeFontSize);

    frame.Hour = time.Hour();
    frame.Minute = time.Minute();
    frame.Second = time.Second();
    if (hours24) {
        frame.HourSweep = SweepOf(frame.Hour, 15.0f);
        frame.HourPen = HourPenChoice::AM;
    } else {
        // Hours 0 and 12 both become 0 and so show a full ring; 15 becomes 3, a sweep of 90
        // degrees.
        frame.HourSweep = SweepOf(frame.Hour > 11 ? frame.Hour - 12 : frame.Hour, 30.0f);
        frame.HourPen = frame.Hour < 12 ? HourPenChoice::AM : HourPenChoice::PM;
    }
    frame.MinuteSweep = SweepOf(frame.Minute, 6.0f);
    frame.SecondSweep = SweepOf(frame.Second, 6.0f);

    frame.ButtonColumn = ButtonColumnFor(inputs.HoverButton);
    // A DisplayScale of 0 means the scale is shown; other values hide it.
    frame.ScaleShown = settings.DisplayScale == 0;
    frame.FocusRingShown = inputs.WindowIsActive;
    return frame;
}

/*
 * Checks the numbers and strings that a clock face frame is built from, without drawing anything.
 * Each test slot is paired with a _data slot that Qt Test runs first to fill a table, and the test
 * then runs once per row. Most tests build settings, pass them through the Frame helper to
 * ComputeFrame and compare fields of the returned FrameModel with the row's expected columns; the
 * text rules and part of the font checks call their functions directly. No state is shared between
 * rows.
 */
#include <QTest>

#include "face/face_frame.h"
#include "face_test_settings.h"

// Lets the enum be a column type in timeAndSweeps_data. The macro has to stand at global scope and
// before the first use of the type there.
Q_DECLARE_METATYPE(HourPenChoice)

namespace {

// Defaults describe a quiet frame: a plain short name, the pointer away (-1) and an empty previous
// frame. A test therefore passes only what it varies, but must spell out the earlier arguments to
// reach a later one.
FrameModel Frame(const ClockSettings& settings, const OleDate& time,
                 const QString& name = QStringLiteral("Office"), int hover = -1,
                 const FrameModel& previous = {}) {
    FrameInputs inputs;
    inputs.ZoneTime = time;
    // Comes back as NameText when the clock is named "Default", so nameText_data expects this same
    // word.
    inputs.WeekdayName = QStringLiteral("Tuesday");
    inputs.HoverButton = hover;
    return ComputeFrame(settings, name, inputs, previous);
}

}  // namespace

class TestFaceFrame : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Sizes are rounded to the nearest integer, then an odd result drops by one. For radius 50,
    // 18.75 becomes 19 and then 18, 16.7 becomes 17 and then 16, while 12.5 goes straight to the
    // even 12.
    void fontSizes_data() {
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("time24");
        QTest::addColumn<int>("time12");
        QTest::addColumn<int>("small");
        QTest::newRow("R 48") << 48 << 18 << 16 << 12;
        QTest::newRow("R 50: 18.75, 16.7 and 12.5 (half to even)") << 50 << 18 << 16 << 12;
        QTest::newRow("R 54: 13.5 rounds up to even") << 54 << 20 << 18 << 14;
        QTest::newRow("R 64: 21.3 rounds to odd, made even") << 64 << 24 << 20 << 16;
        QTest::newRow("R 128") << 128 << 48 << 42 << 32;
    }
    void fontSizes() {
        QFETCH(int, radius);
        // QTEST needs the value's type to match the column's, hence the casts to int.
        QTEST(int(FaceFontSize(radius, kTimeFontDivisor24)), "time24");
        QTEST(int(FaceFontSize(radius, kTimeFontDivisor12)), "time12");
        QTEST(int(FaceFontSize(radius, kSmallFontDivisor)), "small");

        // The same expectations are checked again through ComputeFrame, to show that it picks the
        // 24-hour divisor for TimeFormat 1 and the 12-hour one for 0.
        ClockSettings settings = DefaultFaceSettings();
        settings.ClockRadius = radius;
        const OleDate noon = OleDate::FromParts(2024, 3, 5, 12, 0, 0);
        settings.TimeFormat = 1;
        QTEST(int(Frame(settings, noon).TimeFontSize), "time24");
        settings.TimeFormat = 0;
        QTEST(int(Frame(settings, noon).TimeFontSize), "time12");
        QTEST(int(Frame(settings, noon).SmallFontSize), "small");
    }

    void drawTextRules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("drawnText");
        QTest::addColumn<int>("drawnSize");
        QTest::newRow("too small is raised") << "a" << 10 << "a" << 12;
        QTest::newRow("12 stays") << "a" << 12 << "a" << 12;
        QTest::newRow("odd sizes above 12 stay") << "a" << 13 << "a" << 13;
        QTest::newRow("spaces at both ends go") << "  a b  " << 18 << "a b" << 18;
        QTest::newRow("only spaces, not tabs") << "\ta " << 18 << "\ta" << 18;
    }
    void drawTextRules() {
        QFETCH(QString, text);
        QFETCH(int, size);
        std::uint8_t bytes = static_cast<std::uint8_t>(size);
        // Both arguments are changed in place. QFETCH made local copies, so the table row is
        // untouched, and the size is narrowed first because the function takes it as a byte.
        ApplyDrawTextRules(text, bytes);
        QTEST(text, "drawnText");
        QTEST(int(bytes), "drawnSize");
    }

    // Minutes and seconds sweep 6 degrees per unit, so 59 gives 354. An hour is 15 degrees in
    // 24-hour mode and 30 in 12-hour mode, where the hour is taken modulo 12: 15:07:09 gives 3 *
    // 30 = 90. The hour sweep ignores the minutes, which is why 11:59:59 gives 165 or 330 and not
    // nearly 180 or 360.
    void timeAndSweeps_data() {
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<float>("hourSweep");
        QTest::addColumn<float>("minuteSweep");
        QTest::addColumn<float>("secondSweep");
        QTest::addColumn<HourPenChoice>("pen");
        const auto AM = HourPenChoice::AM;
        const auto PM = HourPenChoice::PM;
        // 24-hour: one pen all day; a zero sweep is drawn full.
        QTest::newRow("24h 00:00:00")
            << 1 << 0 << 0 << 0 << "00:00:00" << 360.f << 360.f << 360.f << AM;
        QTest::newRow("24h 00:30:15")
            << 1 << 0 << 30 << 15 << "00:30:15" << 360.f << 180.f << 90.f << AM;
        QTest::newRow("24h 11:59:59")
            << 1 << 11 << 59 << 59 << "11:59:59" << 165.f << 354.f << 354.f << AM;
        QTest::newRow("24h 12:00:00")
            << 1 << 12 << 0 << 0 << "12:00:00" << 180.f << 360.f << 360.f << AM;
        QTest::newRow("24h 23:59:59")
            << 1 << 23 << 59 << 59 << "23:59:59" << 345.f << 354.f << 354.f << AM;
        // 12-hour: the text ends in A or P, the pen changes at noon.
        QTest::newRow("12h 00:00:00")
            << 0 << 0 << 0 << 0 << "12:00:00 A" << 360.f << 360.f << 360.f << AM;
        QTest::newRow("12h 00:30:15")
            << 0 << 0 << 30 << 15 << "12:30:15 A" << 360.f << 180.f << 90.f << AM;
        QTest::newRow("12h 11:59:59")
            << 0 << 11 << 59 << 59 << "11:59:59 A" << 330.f << 354.f << 354.f << AM;
        QTest::newRow("12h 12:00:00")
            << 0 << 12 << 0 << 0 << "12:00:00 P" << 360.f << 360.f << 360.f << PM;
        QTest::newRow("12h 15:07:09")
            << 0 << 15 << 7 << 9 << "03:07:09 P" << 90.f << 42.f << 54.f << PM;
        QTest::newRow("12h 23:59:59")
            << 0 << 23 << 59 << 59 << "11:59:59 P" << 330.f << 354.f << 354.f << PM;
        // Any format value but 0 is 24-hour.
        QTest::newRow("format 7 is 24h")
            << 7 << 13 << 0 << 1 << "13:00:01" << 195.f << 360.f << 6.f << AM;
    }
    void timeAndSweeps() {
        QFETCH(int, timeFormat);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        ClockSettings settings = DefaultFaceSettings();
        settings.TimeFormat = timeFormat;
        const FrameModel f = Frame(settings, OleDate::FromParts(2024, 3, 5, hour, minute, second));
        QTEST(f.TimeText, "timeText");
        QTEST(f.HourSweep, "hourSweep");
        QTEST(f.MinuteSweep, "minuteSweep");
        QTEST(f.SecondSweep, "secondSweep");
        QTEST(f.HourPen, "pen");
        // Hour stays on the 24-hour scale even in 12-hour mode: the 15:07:09 row shows "03" in its
        // text but expects 15 here.
        QCOMPARE(f.Hour, hour);
        QCOMPARE(f.Minute, minute);
        QCOMPARE(f.Second, second);
    }

    void dateText_data() {
        QTest::addColumn<int>("dateFormat");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("year/month/day") << 0 << "2024/03/05";
        QTest::newRow("day/month/year") << 1 << "05/03/2024";
        QTest::newRow("month/day/year") << 2 << "03/05/2024";
        // Values outside 0 to 2 are tried on both sides; the text is then carried over from the
        // previous frame instead of being cleared.
        QTest::newRow("3 keeps the last frame's") << 3 << "2023/12/31";
        QTest::newRow("-1 keeps the last frame's") << -1 << "2023/12/31";
    }
    void dateText() {
        QFETCH(int, dateFormat);
        ClockSettings settings = DefaultFaceSettings();
        settings.DateFormat = dateFormat;
        FrameModel previous;
        // Differs from the frame's own date of 5 March 2024, so a kept text can't be mistaken for
        // a newly formatted one.
        previous.DateText = QStringLiteral("2023/12/31");
        const FrameModel f = Frame(settings, OleDate::FromParts(2024, 3, 5, 9, 0, 0),
                                   QStringLiteral("Office"), -1, previous);
        QTEST(f.DateText, "dateText");
    }

    // The limit of 8 counts QString's UTF-16 units, so a Chinese character here counts as one,
    // like a Latin letter. The plain literals are decoded as UTF-8 when streamed into a QString
    // column, so the source must stay in that encoding.
    void nameText_data() {
        QTest::addColumn<QString>("clockName");
        QTest::addColumn<QString>("nameText");
        QTest::newRow("Default shows the weekday") << "Default"
                                                   << "Tuesday";
        QTest::newRow("other capitals are a name") << "default"
                                                   << "default";
        QTest::newRow("8 characters whole") << "Kitchen8"
                                            << "Kitchen8";
        QTest::newRow("9 characters cut to 8") << "Kitchen09"
                                               << "Kitchen0";
        QTest::newRow("Chinese, 8 characters") << "北京时间东八区钟"
                                               << "北京时间东八区钟";
        QTest::newRow("Chinese, 9 characters cut to 8") << "北京时间东八区的钟"
                                                        << "北京时间东八区的";
        // A cut never leaves half of a surrogate pair.
        QTest::newRow("no half emoji")
            << QString::fromUtf8("Clock12\xF0\x9F\x98\x80x") << "Clock12";
        // Exactly 8 characters with the spaces, so the length limit leaves it alone and only the
        // trimming shows.
        QTest::newRow("spaces at the ends are not drawn") << "  Mine  "
                                                          << "Mine";
    }
    void nameText() {
        QFETCH(QString, clockName);
        const FrameModel f =
            Frame(DefaultFaceSettings(), OleDate::FromParts(2024, 3, 5, 9, 0, 0), clockName);
        QTEST(f.NameText, "nameText");
    }

    // Columns advance by 21 per button: 0, 21, 42. Code 3 falls back to column 0, the same as no
    // button under the pointer, while -1 and the unknown code 4 both give -1.
    void buttonColumn_data() {
        QTest::addColumn<int>("hover");
        QTest::addColumn<int>("column");
        QTest::newRow("away") << -1 << -1;
        QTest::newRow("on the window") << 0 << 0;
        QTest::newRow("close") << 1 << 21;
        QTest::newRow("settings") << 2 << 42;
        QTest::newRow("move has no highlight") << 3 << 0;
        QTest::newRow("unknown") << 4 << -1;
    }
    void buttonColumn() {
        QFETCH(int, hover);
        const FrameModel f = Frame(DefaultFaceSettings(), OleDate::FromParts(2024, 3, 5, 9, 0, 0),
                                   QStringLiteral("Office"), hover);
        QTEST(f.ButtonColumn, "column");
    }
};

// Generates a main that creates no application object, so the code under test must not depend on
// one. The moc include has to follow because a Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestFaceFrame)
#include "test_face_frame.moc"

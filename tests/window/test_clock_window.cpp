// The clock window with its face, in this process, on the test environment's X
// server: frames follow their inputs, re-applying settings leaks nothing, and only
// the face's visible pixels take the mouse.
#include <malloc.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "app/clock_app.h"
#include "app/drawing_resources.h"
#include "app/settings_steps.h"
#include "face/qpainter_face_graphics.h"
#include "platform/x11/window_shape.h"
#include "support/running_clock.h"
#include "window/clock_window.h"
#include "window/hover_buttons.h"

namespace {

// The machine's clock as the test sets it.
class SteppedTime : public LocalTimeSource {
  public:
    OleDate Now = OleDate::FromParts(2026, 12, 18, 10, 0, 0);
    LocalZoneInfo Zone{0, 0};
    // Just after a second boundary, where the frames stay aligned.
    std::int64_t EpochMs = 1'797'588'000'005;
    OleDate LocalNow() override { return Now; }
    LocalZoneInfo ZoneInfoNow() override { return Zone; }
    std::int64_t EpochMilliseconds() override { return EpochMs; }
    // A zone without rules of its own: a new clock takes the first row of its offset.
    std::optional<std::int32_t> OffsetAt(std::int64_t) override { return std::nullopt; }
};

// Start-up's steps for the face, with the test's clock in place of the machine's.
struct TestClock {
    SteppedTime* Time = nullptr;
    std::unique_ptr<ClockApp> App;

    TestClock() {
        PlatformServices services = CreatePlatformServices();
        auto time = std::make_unique<SteppedTime>();
        Time = time.get();
        services.Time = std::move(time);
        App = std::make_unique<ClockApp>(std::move(services));
        StartClockInProcess(*App, QStringLiteral("Window test"));
    }
    ~TestClock() {
        // Not through ExitClock, which ends the application.
        FreeClockTools(*App);
        FreeClockButtons(*App);
    }
    ClockWindow& Window() { return *App->Window; }
    // The whole disc takes the mouse.
    void OpaqueDisc() {
        App->Settings.BackgroundColor = Argb(0xFF000000);
        FreeClockTools(*App);
        MakeClockTools(*App);
    }
};

// Counts presses that reach a widget.
class PressCounter : public QObject {
  public:
    int Presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            ++Presses;
        }
        return false;
    }
};

// An opaque window to lie beneath the clock.
class Beneath : public QWidget {
  public:
    static constexpr QRgb kColour = 0xC00000;
    Beneath() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint) {}

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(kColour)); }
};

void Xdotool(const QStringList& arguments) {
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

QStringList PointerTo(QPoint at) {
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}

void Click(QPoint at) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(at.x()),
                       QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

QRgb ScreenPixel(QPoint at) {
    return QGuiApplication::primaryScreen()
               ->grabWindow(0, at.x(), at.y(), 1, 1)
               .toImage()
               .pixel(0, 0) &
           0xFFFFFF;
}

// A point of the window; a negative x counts from its right edge (the button
// column, whatever the face's size).
QPoint InWindow(const QWidget& window, QPoint at) {
    return at.x() < 0 ? QPoint(window.width() + at.x(), at.y()) : at;
}

// The pointer on the face, until the frame with the buttons is on the screen:
// only then do they take the mouse.
void ShowButtons(ClockWindow& window) {
    const std::uint64_t before = window.FramesPresented();
    Xdotool(PointerTo(window.geometry().topLeft() + QPoint(120, 120)));
    QTRY_COMPARE(window.HoverButton(), kHoverFace);
    QTRY_VERIFY(window.FramesPresented() > before);
}

// Server-side resources of this process's X client, all kinds together.
int XResourcesOfThisClient() {
    xcb_connection_t* connection = QtX11Connection();
    const std::uint32_t base = xcb_get_setup(connection)->resource_id_base;
    xcb_res_query_client_resources_reply_t* reply = xcb_res_query_client_resources_reply(
        connection, xcb_res_query_client_resources(connection, base), nullptr);
    if (reply == nullptr) {
        return -1;
    }
    int total = 0;
    xcb_res_type_iterator_t it = xcb_res_query_client_resources_types_iterator(reply);
    for (; it.rem > 0; xcb_res_type_next(&it)) {
        total += static_cast<int>(it.data->count);
    }
    std::free(reply);
    return total;
}

}  // namespace

class TestClockWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void framesFollowTheirInputs() {
        TestClock clock;
        ClockWindow& window = clock.Window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.FramesPresented() > 0);
        window.DrawClock();
        const std::uint64_t first = window.FramesPresented();

        // The same second, zone, settings, hover and focus: nothing drawn.
        for (int i = 0; i < 3; ++i) {
            window.DrawClock();
        }
        QCOMPARE(window.FramesPresented(), first);

        // A new second is a new frame, in the zone time of the machine's clock.
        clock.Time->Now = clock.Time->Now.AddSeconds(1);
        window.DrawClock();
        QCOMPARE(window.FramesPresented(), first + 1);
        QCOMPARE(window.CurrentZoneTime(), clock.Time->Now);

        // The machine's zone is read at every frame: a move to UTC+08:00 moves a
        // clock on UTC eight hours back from the machine's new local time.
        clock.Time->Zone = {-480, 0};
        window.DrawClock();
        QCOMPARE(window.FramesPresented(), first + 2);
        QCOMPARE(clock.App->LocalBiasMinutes, -480);
        QCOMPARE(window.CurrentZoneTime(), clock.Time->Now.AddMinutes(-480));

        // A setting changed in memory (the scale toggled) shows at the next frame.
        clock.App->Settings.DisplayScale = 1;
        window.DrawClock();
        QCOMPARE(window.FramesPresented(), first + 3);

        // The cursor on the face asks for a frame with the buttons at once.
        QTest::mouseMove(&window, QPoint(120, 120));
        QTRY_COMPARE(window.HoverButton(), 0);
        QTRY_COMPARE(window.FramesPresented(), first + 4);
    }

    void reapplyingSettingsLeavesNothingBehind() {
        TestClock clock;
        ClockWindow& window = clock.Window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ClockSettings& settings = clock.App->Settings;

        auto reapply = [&](int radius, int width) {
            settings.ClockRadius = radius;
            settings.HourCircleWidth = settings.MinuteCircleWidth = settings.SecondCircleWidth =
                width;
            ReapplySettings(*clock.App);
            window.DrawClock();
            QCoreApplication::processEvents();
        };
        // 100 changes of radius and widths, every size the window can take.
        auto hundredChanges = [&] {
            for (int i = 0; i < 100; ++i) {
                reapply(48 + (i * 7) % 81, 10 + (i * 3) % 41);
                const int side = 2 * clock.App->Geometry.FaceCenter;
                QCOMPARE(window.FaceSurface()->Image().size(), QSize(side, side));
                QTRY_COMPARE(window.size(), QSize(side, side));
            }
        };
        // The first round fills what is cached once per size (glyphs, fonts, the
        // backing store's buffers); the second must not take anything more.
        hundredChanges();
        reapply(64, 20);
        QTRY_COMPARE(window.width(), 2 * clock.App->Geometry.FaceCenter);
        const int resources = XResourcesOfThisClient();
        QVERIFY(resources > 0);
        malloc_trim(0);
        const std::size_t heap = mallinfo2().uordblks;

        hundredChanges();
        reapply(64, 20);
        QTRY_COMPARE(window.width(), 2 * clock.App->Geometry.FaceCenter);
        QTRY_COMPARE(XResourcesOfThisClient(), resources);
        malloc_trim(0);
        const std::size_t grown = mallinfo2().uordblks - std::min(heap, mallinfo2().uordblks);
        QVERIFY2(grown < 256 * 1024,
                 qPrintable(QStringLiteral("heap grew by %1 bytes").arg(grown)));
    }

    void onlyVisiblePixelsTakeTheMouse() {
        Beneath beneath;
        beneath.setGeometry(0, 0, 400, 400);
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));
        PressCounter beneathPresses;
        beneath.installEventFilter(&beneathPresses);

        TestClock clock;
        // 10:00:00: every ring is full.
        clock.App->Settings.BackgroundColor = Argb(0xFF000000);
        ClockWindow& window = clock.Window();
        PressCounter clockPresses;
        window.installEventFilter(&clockPresses);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.raise();
        QTRY_VERIFY(window.FramesPresented() > 0);
        const QPoint origin = window.geometry().topLeft();
        const QPoint corner = origin + QPoint(3, 3);
        const QPoint secondRing = origin + QPoint(123, 30);

        // No compositing manager runs here: the corner shows what lies beneath.
        QTRY_COMPARE(ScreenPixel(corner), Beneath::kColour);
        QTRY_COMPARE(ScreenPixel(secondRing), QRgb(0x71A713));

        Click(corner);
        QTRY_COMPARE(beneathPresses.Presses, 1);
        QCOMPARE(clockPresses.Presses, 0);
        Click(secondRing);
        QTRY_COMPARE(clockPresses.Presses, 1);
        QCOMPARE(beneathPresses.Presses, 1);
    }

    // The pointer over the face, then over one point of the window: the button
    // there, strict at the rows between buttons; away from the window the
    // buttons go and the hover timer stops, until the pointer is back.
    void hoverFollowsThePointer_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
        QTest::newRow("face") << QPoint(120, 120) << kHoverFace;
        QTest::newRow("close") << QPoint(-11, 31) << kHoverClose;
        QTest::newRow("settings") << QPoint(-11, 52) << kHoverSettings;
        QTest::newRow("move") << QPoint(-11, 73) << kHoverMove;
        QTest::newRow("row 42") << QPoint(-11, 42) << kHoverFace;
        QTest::newRow("row 63") << QPoint(-11, 63) << kHoverFace;
    }
    void hoverFollowsThePointer() {
        QFETCH(QPoint, at);
        QFETCH(int, button);
        TestClock clock;
        clock.OpaqueDisc();
        ClockWindow& window = clock.Window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.FramesPresented() > 0);
        const QPoint origin = window.geometry().topLeft();
        ShowButtons(window);
        QVERIFY(window.HoverTracking());
        Xdotool(PointerTo(origin + InWindow(window, at)));
        QTRY_COMPARE(window.HoverButton(), button);
        Xdotool(PointerTo(origin + QPoint(600, 600)));
        QTRY_COMPARE(window.HoverButton(), kHoverAway);
        QVERIFY(!window.HoverTracking());
        // Back on the face; from the face, on the very pixel it left from, which
        // brings no move (Qt drops a move to the last position it knows).
        Xdotool(PointerTo(origin + QPoint(120, 120)));
        QTRY_COMPARE(window.HoverButton(), kHoverFace);
        QVERIFY(window.HoverTracking());
    }

    // What the clock window asks of the rest of the program.
    void clicksAndKeysAskForTheirWindows_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QStringList>("action");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("settings button") << QPoint(-11, 52) << QStringList{"click", "1"}
                                         << QByteArray(SIGNAL(ConfigDialogRequested()));
        QTest::newRow("PageUp") << QPoint(120, 120) << QStringList{"click", "1", "key", "Prior"}
                                << QByteArray(SIGNAL(ConfigDialogRequested()));
        QTest::newRow("double click on the face")
            << QPoint(120, 120) << QStringList{"click", "--repeat", "2", "1"}
            << QByteArray(SIGNAL(AboutBoxRequested()));
        QTest::newRow("right button on the face") << QPoint(120, 120) << QStringList{"click", "3"}
                                                  << QByteArray(SIGNAL(TrayMenuRequested(QPoint)));
        QTest::newRow("right button on a button") << QPoint(-11, 31) << QStringList{"click", "3"}
                                                  << QByteArray(SIGNAL(TrayMenuRequested(QPoint)));
    }
    void clicksAndKeysAskForTheirWindows() {
        QFETCH(QPoint, at);
        QFETCH(QStringList, action);
        QFETCH(QByteArray, request);
        TestClock clock;
        clock.OpaqueDisc();
        ClockWindow& window = clock.Window();
        QSignalSpy asked(&window, request.constData());
        QSignalSpy exits(&window, SIGNAL(ExitRequested()));
        QSignalSpy abouts(&window, SIGNAL(AboutBoxRequested()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.FramesPresented() > 0);
        const QPoint origin = window.geometry().topLeft();
        ShowButtons(window);
        Xdotool(PointerTo(origin + InWindow(window, at)) + action);
        QTRY_COMPARE(asked.size(), 1);
        if (request.contains("TrayMenuRequested")) {
            QCOMPARE(asked.first().first().toPoint(), origin + InWindow(window, at));
        }
        QCOMPARE(exits.size(), 0);
        if (!request.contains("AboutBoxRequested")) {
            QCOMPARE(abouts.size(), 0);
        }
    }

    // SecondTick follows the frame of each new second.
    void secondTickFollowsTheFrame() {
        TestClock clock;
        ClockWindow& window = clock.Window();
        std::uint64_t framesAtTick = 0;
        QObject::connect(&window, &ClockWindow::SecondTick, &window,
                         [&] { framesAtTick = window.FramesPresented(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy ticks(&window, &ClockWindow::SecondTick);
        QVERIFY(ticks.wait(3000));
        QVERIFY(framesAtTick > 0);
    }
};

QTEST_MAIN(TestClockWindow)
#include "test_clock_window.moc"

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "face/opaque_look.h"
#include "platform/x11/compositor_watch.h"
#include "platform/x11/layered_presenter.h"
#include "support/test_server.h"

namespace {

constexpr int kSide = 246;
constexpr QRgb kBeneathColour = 0x00c000;

// Points of the face below, in window pixels.
constexpr QPoint kCorner(4, 4);
constexpr QPoint kRing(123, 30);
constexpr QPoint kHalfTransparentDisc(123, 73);
constexpr QPoint kHole(123, 123);
constexpr QPoint kButton(234, 11);

// A face: an opaque ring around a half-transparent disc with a transparent hole,
// in a transparent margin; optionally a button in the top right corner.
QImage Frame(int side, bool button) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(Qt::NoPen);
    const QPointF centre(side / 2.0, side / 2.0);
    const double outer = side / 2.0 - 21;
    p.setBrush(QColor(0xff, 0x00, 0x00));
    p.drawEllipse(centre, outer, outer);
    p.setBrush(QColor(0x30, 0x60, 0xff, 0x80));
    p.drawEllipse(centre, outer - 18, outer - 18);
    p.setBrush(Qt::transparent);
    p.drawEllipse(centre, 20.0, 20.0);
    if (button) {
        p.fillRect(side - 21, 2, 19, 19, Qt::white);
    }
    return image;
}

QImage Recoloured(QImage image) {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(image.rect(), Qt::green);
    return image;
}

// What the X server shows for an image pixel without a compositing manager: its
// own colour, not premultiplied.
QRgb Shown(const QImage& image, QPoint at) {
    return qUnpremultiply(reinterpret_cast<const QRgb*>(image.constScanLine(at.y()))[at.x()]) &
           0xffffff;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Take(T* reply) {
    return Reply<T>(reply, &std::free);
}

// The test's own X connection: it sees the windows as any other client does.
class XClient {
  public:
    XClient() : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        shapeEvent_ = xcb_get_extension_data(c_, &xcb_shape_id)->first_event + XCB_SHAPE_NOTIFY;
    }
    ~XClient() { xcb_disconnect(c_); }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    xcb_connection_t* Connection() const { return c_; }
    xcb_window_t Root() const { return root_; }

    QPoint RootPosition(xcb_window_t window) const {
        auto reply = Take(xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr));
        return QPoint(reply->dst_x, reply->dst_y);
    }

    xcb_window_t Parent(xcb_window_t window) const {
        auto reply = Take(xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr));
        return reply->parent;
    }

    // Whether `window` takes input at the root point `at`: the point lies in both
    // its input and its bounding region (an unshaped one is the whole window).
    bool TakesInputAt(xcb_window_t window, QPoint at) const {
        const QPoint local = at - RootPosition(window);
        return RegionHolds(window, XCB_SHAPE_SK_INPUT, local) &&
               RegionHolds(window, XCB_SHAPE_SK_BOUNDING, local);
    }

    // Whether a click at `at` lands on `window` (true), or passes through it and
    // the window manager's frames around it (false); nullopt while they disagree.
    std::optional<bool> ClickWouldReach(xcb_window_t window, QPoint at) const {
        int taking = 0;
        int all = 0;
        for (xcb_window_t w = window; w != root_ && w != XCB_NONE; w = Parent(w)) {
            taking += TakesInputAt(w, at) ? 1 : 0;
            ++all;
        }
        if (taking != 0 && taking != all) {
            return std::nullopt;
        }
        return taking == all;
    }

    bool RegionHolds(xcb_window_t window, xcb_shape_kind_t kind, QPoint local) const {
        return Shape(window, kind).contains(local);
    }

    // The window's shape of `kind` as the server has it.
    QRegion Shape(xcb_window_t window, xcb_shape_kind_t kind) const {
        auto reply = Take(xcb_shape_get_rectangles_reply(
            c_, xcb_shape_get_rectangles(c_, window, kind), nullptr));
        const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
        QRegion region;
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i) {
            region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        }
        return region;
    }

    bool BoundingShaped(xcb_window_t window) const { return Extents(window)->bounding_shaped != 0; }

    QRect BoundingExtents(xcb_window_t window) const {
        auto e = Extents(window);
        return QRect(e->bounding_shape_extents_x, e->bounding_shape_extents_y,
                     e->bounding_shape_extents_width, e->bounding_shape_extents_height);
    }

    QRgb RootPixel(QPoint at) const { return Pixel(root_, at) & 0xffffff; }

    // The pixel `window` holds at `at` (its own coordinates), alpha and all on a
    // 32-bit window.
    QRgb Pixel(xcb_window_t window, QPoint at) const {
        auto reply = Take(xcb_get_image_reply(
            c_,
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(at.x()),
                          static_cast<int16_t>(at.y()), 1, 1, ~0u),
            nullptr));
        if (!reply || xcb_get_image_data_length(reply.get()) < 4) {
            return 0xffffffff;
        }
        QRgb pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(reply.get()), 4);
        return pixel;
    }

    void WatchShapes(xcb_window_t window) { xcb_shape_select_input(c_, window, 1); }

    // Shape changes of watched windows since the last call, by kind. A round trip
    // first: whatever the server did before it has been reported by then.
    std::pair<int, int> InputAndBoundingChanges() {
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        std::pair<int, int> counts{0, 0};
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            if ((event->response_type & 0x7f) == shapeEvent_) {
                const auto* shape = reinterpret_cast<xcb_shape_notify_event_t*>(event);
                (shape->shape_kind == XCB_SHAPE_SK_INPUT ? counts.first : counts.second) +=
                    shape->shape_kind == XCB_SHAPE_SK_CLIP ? 0 : 1;
            }
            std::free(event);
        }
        return counts;
    }

  private:
    Reply<xcb_shape_query_extents_reply_t> Extents(xcb_window_t window) const {
        return Take(
            xcb_shape_query_extents_reply(c_, xcb_shape_query_extents(c_, window), nullptr));
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    uint8_t shapeEvent_ = 0;
};

// Owns _NET_WM_CM_S0 the way a compositing manager announces itself.
class FakeCompositor {
  public:
    enum class Release { OwnerNone, WindowDestroyed, ClientGone };

    void Start() {
        c_ = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char name[] = "_NET_WM_CM_S0";
        auto atom =
            Take(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof name - 1, name), nullptr));
        selection_ = atom->atom;
        xcb_set_selection_owner(c_, window_, selection_, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }

    void Stop(Release how = Release::ClientGone) {
        if (c_ == nullptr) {
            return;
        }
        if (how == Release::OwnerNone) {
            xcb_set_selection_owner(c_, XCB_NONE, selection_, XCB_CURRENT_TIME);
        } else if (how == Release::WindowDestroyed) {
            xcb_destroy_window(c_, window_);
        }
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        xcb_disconnect(c_);
        c_ = nullptr;
    }

    bool Running() const { return c_ != nullptr; }
    ~FakeCompositor() { Stop(); }

  private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t selection_ = 0;
};

class ClockWindow : public QWidget {
  public:
    ClockWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), presenter(*this) {}
    LayeredPresenter presenter;
    int presses = 0;
    xcb_window_t Native() const { return static_cast<xcb_window_t>(windowHandle()->winId()); }

  protected:
    QPaintEngine* paintEngine() const override { return nullptr; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// An ordinary opaque window; kept in the window manager's lower layer so that a
// click on it does not raise it over the clock.
class Beneath : public QWidget {
  public:
    Beneath() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint) {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor::fromRgb(kBeneathColour));
        setPalette(palette);
        setAutoFillBackground(true);
    }
    int presses = 0;

  protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Weston composites every X window, so a test of the screen without a compositing
// manager (the bounding shape, the root's pixels) cannot run on Xwayland.
#define SET_COMPOSITOR(running)                                                      \
    do {                                                                             \
        if (!(running) && test_server::OnXwayland()) {                               \
            QSKIP(                                                                   \
                "Weston composites every X window: no screen without a compositing " \
                "manager");                                                          \
        }                                                                            \
        SetCompositor(running);                                                      \
    } while (false)

void Click(QPoint at) {
    QCOMPARE(
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(at.x()),
                           QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}),
        0);
}

}  // namespace

class TestPresentation : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void clicksFollowDrawnPixels_data();
    void clicksFollowDrawnPixels();
    void shapesSentOnlyWhenChanged_data();
    void shapesSentOnlyWhenChanged();
    void serverHoldsTheLook_data();
    void serverHoldsTheLook();
    void boundingShapeFollowsCompositor_data();
    void boundingShapeFollowsCompositor();
    void shapesFollowTheNativeWindow();
    void grownFaceIsShownWhole();
    void onlyTheRowsDrawnAreSent();
    void shapesChangedInPlaceEndAsTheFrame_data();
    void shapesChangedInPlaceEndAsTheFrame();

  private:
    void SetCompositor(bool running);

    XClient x_;
    FakeCompositor compositor_;
    Beneath beneath_;
    ClockWindow clock_;
};

void TestPresentation::initTestCase() {
    if (test_server::OnXwayland()) {
        QVERIFY2(CompositorWatch().IsActive(), "Weston's window manager is not seen compositing");
    } else {
        QVERIFY2(!CompositorWatch().IsActive(), "a compositing manager runs already");
    }
    beneath_.setGeometry(100, 100, 500, 500);
    beneath_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&beneath_));
    clock_.setGeometry(200, 200, kSide, kSide);
    clock_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clock_));
    x_.WatchShapes(clock_.Native());
}

void TestPresentation::SetCompositor(bool running) {
    if (test_server::OnXwayland()) {
        // Weston owns the compositing manager's selection for as long as it runs.
    } else if (running && !compositor_.Running()) {
        compositor_.Start();
    } else if (!running) {
        compositor_.Stop();
    }
    QTRY_COMPARE(clock_.presenter.CompositorActive(), running);
}

void TestPresentation::clicksFollowDrawnPixels_data() {
    QTest::addColumn<bool>("compositor");
    QTest::addColumn<bool>("button");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("toClock");

    // With a compositor only the input shape lets clicks through; without one the
    // bounding shape must also show what lies beneath.
    for (const bool compositor : {false, true}) {
        const char* mode = compositor ? "compositor, " : "no compositor, ";
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow((QByteArray(mode) + name).constData()) << compositor;
        };
        row("corner") << false << kCorner << false;
        row("ring") << false << kRing << true;
        row("half-transparent disc") << false << kHalfTransparentDisc << true;
        row("hole") << false << kHole << false;
        row("button hidden") << false << kButton << false;
        row("button drawn") << true << kButton << true;
    }
}

void TestPresentation::clicksFollowDrawnPixels() {
    QFETCH(bool, compositor);
    QFETCH(bool, button);
    QFETCH(QPoint, point);
    QFETCH(bool, toClock);

    SET_COMPOSITOR(compositor);
    const QImage frame = Frame(kSide, button);
    QVERIFY(clock_.presenter.Push(frame, true));

    const xcb_window_t window = clock_.Native();
    const QPoint at = x_.RootPosition(window) + point;
    if (test_server::OnXwayland()) {
        QTRY_COMPARE(x_.TakesInputAt(window, at), toClock);
        QSKIP(
            "the clock's own input shape only: Weston's frame around the window takes "
            "none of it, Weston places the window itself, and headless Weston has no "
            "pointer for xdotool to move");
    }
    // The window manager copies the clock's shapes onto its frame in its own time.
    QTRY_VERIFY(x_.ClickWouldReach(window, at) == toClock);
    QVERIFY(beneath_.geometry().contains(at));
    if (!compositor) {
        QTRY_COMPARE(x_.RootPixel(at), toClock ? Shown(frame, point) : kBeneathColour);
    }

    const int clockBefore = clock_.presses;
    const int beneathBefore = beneath_.presses;
    Click(at);
    if (toClock) {
        QTRY_COMPARE(clock_.presses, clockBefore + 1);
        QCOMPARE(beneath_.presses, beneathBefore);
    } else {
        QTRY_COMPARE(beneath_.presses, beneathBefore + 1);
        QCOMPARE(clock_.presses, clockBefore);
    }
}

void TestPresentation::shapesSentOnlyWhenChanged_data() {
    QTest::addColumn<bool>("compositor");
    QTest::addColumn<QImage>("first");
    QTest::addColumn<QImage>("second");
    QTest::addColumn<int>("inputSets");
    QTest::addColumn<int>("boundingSets");

    const QImage plain = Frame(kSide, false);
    const QImage button = Frame(kSide, true);
    QTest::newRow("same frame") << false << plain << plain << 0 << 0;
    QTest::newRow("other colours, same outline") << false << plain << Recoloured(plain) << 0 << 0;
    // One request changes the outline: the input shape follows the bounding one.
    QTest::newRow("button shown") << false << plain << button << 0 << 1;
    QTest::newRow("button hidden") << false << button << plain << 0 << 1;
    QTest::newRow("compositor, same frame") << true << button << button << 0 << 0;
    QTest::newRow("compositor, button shown") << true << plain << button << 0 << 1;
}

void TestPresentation::shapesSentOnlyWhenChanged() {
    QFETCH(bool, compositor);
    QFETCH(QImage, first);
    QFETCH(QImage, second);
    QFETCH(int, inputSets);
    QFETCH(int, boundingSets);

    SET_COMPOSITOR(compositor);
    QVERIFY(clock_.presenter.Push(first, true));
    x_.InputAndBoundingChanges();
    // The caller cannot always tell, so it says the outline may have changed.
    QVERIFY(clock_.presenter.Push(second, true));
    QCOMPARE(x_.InputAndBoundingChanges(), std::make_pair(inputSets, boundingSets));
}

// Without a compositing manager nothing blends the window with what lies beneath:
// partly transparent pixels are held in their own colour, and the faintest are
// left out of the window's shape. With one, the window holds the face as drawn.
void TestPresentation::serverHoldsTheLook_data() {
    QTest::addColumn<bool>("compositor");
    QTest::addColumn<QRgb>("drawn");  // not premultiplied
    QTest::addColumn<QRgb>("held");
    QTest::addColumn<bool>("shaped");
    QTest::newRow("translucent red") << false << QRgb(0x80ff0000) << QRgb(0xffff0000) << true;
    // Premultiplied and back, as the surface holds it.
    QTest::newRow("default scale")
        << false << QRgb(0x77777777) << (qUnpremultiply(qPremultiply(0x77777777)) | 0xff000000)
        << true;
    QTest::newRow("text edge") << false << QRgb(0x50ffffff) << QRgb(0xffffffff) << true;
    QTest::newRow("faint edge") << false << QRgb(0x20ffffff) << QRgb(0) << false;
    QTest::newRow("speck") << false << QRgb(0x01777777) << QRgb(0) << false;
    QTest::newRow("compositor, translucent red")
        << true << QRgb(0x80ff0000) << qPremultiply(0x80ff0000) << true;
    QTest::newRow("compositor, faint edge")
        << true << QRgb(0x20ffffff) << qPremultiply(0x20ffffff) << true;
}

void TestPresentation::serverHoldsTheLook() {
    QFETCH(bool, compositor);
    QFETCH(QRgb, drawn);
    QFETCH(QRgb, held);
    QFETCH(bool, shaped);

    SET_COMPOSITOR(compositor);
    QImage frame = Frame(kSide, false);
    const QRect patch(60, 110, 12, 12);
    {
        QPainter p(&frame);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(patch, QColor::fromRgba(drawn));
    }
    QVERIFY(clock_.presenter.Push(frame, true));
    const xcb_window_t window = clock_.Native();
    const QPoint at = patch.center();
    QTRY_COMPARE(x_.Pixel(window, at), held);
    QTRY_VERIFY(x_.ClickWouldReach(window, x_.RootPosition(window) + at) == shaped);
    // The ring beside it is opaque either way.
    QCOMPARE(x_.Pixel(window, kRing), QRgb(0xffff0000));
}

void TestPresentation::boundingShapeFollowsCompositor_data() {
    QTest::addColumn<FakeCompositor::Release>("release");
    QTest::newRow("selection given up") << FakeCompositor::Release::OwnerNone;
    QTest::newRow("owner window destroyed") << FakeCompositor::Release::WindowDestroyed;
    QTest::newRow("compositor exits") << FakeCompositor::Release::ClientGone;
}

void TestPresentation::boundingShapeFollowsCompositor() {
    QFETCH(FakeCompositor::Release, release);

    SET_COMPOSITOR(false);
    const xcb_window_t window = clock_.Native();
    QVERIFY(clock_.presenter.Push(Frame(kSide, false), true));
    const QRect disc(21, 21, kSide - 42, kSide - 42);
    QCOMPARE(x_.BoundingExtents(window), disc);

    CompositorWatch watch;
    QSignalSpy changes(&watch, &CompositorWatch::ActiveChanged);
    compositor_.Start();
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toBool(), true);
    QVERIFY(watch.IsActive());
    QVERIFY(CompositorWatch().IsActive());  // one started later asks the server
    // Still shaped while the compositing manager blends the window: window managers
    // that copy the bounding shape onto their frame leave the corners to what lies
    // beneath, and the faint rim of the disc still shows.
    const QPoint corner = x_.RootPosition(window) + kCorner;
    QTRY_COMPARE(x_.BoundingExtents(window), disc);
    QVERIFY(x_.BoundingShaped(window));
    QVERIFY(!x_.TakesInputAt(window, corner));

    compositor_.Stop(release);
    QTRY_COMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).toBool(), false);
    QVERIFY(!watch.IsActive());
    QTRY_VERIFY(x_.BoundingShaped(window));
    QCOMPARE(x_.BoundingExtents(window), disc);
}

void TestPresentation::shapesFollowTheNativeWindow() {
    SET_COMPOSITOR(false);
    ClockWindow clock;
    clock.setGeometry(650, 150, kSide, kSide);
    QVERIFY(!clock.presenter.Push(Frame(kSide, false), true));  // no native window yet

    clock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clock));
    const xcb_window_t first = clock.Native();
    const QRect disc(21, 21, kSide - 42, kSide - 42);
    // Shaped from the frame pushed before the window existed, without a new push.
    QVERIFY(x_.BoundingShaped(first));
    QCOMPARE(x_.BoundingExtents(first), disc);
    QVERIFY(clock.presenter.Push(Frame(kSide, false), false));

    // Changing this flag makes Qt replace the native window.
    clock.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    clock.show();
    const xcb_window_t second = clock.Native();
    QVERIFY(second != first);
    // Nothing is pushed: the shapes come back when the new window is exposed.
    QTRY_VERIFY(x_.BoundingShaped(second));
    QCOMPARE(x_.BoundingExtents(second), disc);
    QVERIFY(!x_.TakesInputAt(second, x_.RootPosition(second) + kCorner));
    QVERIFY(x_.TakesInputAt(second, x_.RootPosition(second) + kRing));
}

void TestPresentation::grownFaceIsShownWhole() {
    SET_COMPOSITOR(false);
    ClockWindow clock;
    clock.setGeometry(650, 150, kSide, kSide);
    QVERIFY(!clock.presenter.Push(Frame(kSide, false), true));
    clock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clock));

    // A settings change that enlarges the clock: the caller need not say the
    // outline changed, the new size says it.
    const int side = 320;
    clock.resize(side, side);
    const QImage big = Frame(side, false);
    QVERIFY(clock.presenter.Push(big, false));
    QCOMPARE(x_.BoundingExtents(clock.Native()), QRect(21, 21, side - 42, side - 42));
    const QPoint origin = x_.RootPosition(clock.Native());
    const QPoint lowRing(side / 2, side - 30);
    QTRY_COMPARE(x_.RootPixel(origin + lowRing), Shown(big, lowRing));
}

// A frame that drew only some rows again sends only those; the rows are the
// surface's own, so at a pixel ratio of 2 they are twice as many pixels. (The
// test's screen has a ratio of 1: the window is as large as the image.)
void TestPresentation::onlyTheRowsDrawnAreSent() {
    SET_COMPOSITOR(false);
    const qreal ratio = 2;
    ClockWindow clock;
    clock.setGeometry(650, 150, 2 * kSide, 2 * kSide);
    clock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clock));
    QImage first = Frame(kSide * 2, false);
    first.setDevicePixelRatio(ratio);
    QVERIFY(clock.presenter.Push(first, true));
    const xcb_window_t window = clock.Native();
    const QPoint origin = x_.RootPosition(window);
    // On the ring, left of the centre, in each band (window pixels are native here).
    const QPoint inFirst(60, 2 * 105);
    const QPoint inSecond(60, 2 * 135);
    // The window manager shapes its frame after the new outline in its own time,
    // and what that uncovers is exposed and put again from the latest frame: the
    // next frame comes once the screen shows this one after all of that.
    QTRY_VERIFY(x_.ClickWouldReach(window, origin + kCorner) == false);
    QTRY_COMPARE(x_.RootPixel(origin + inFirst), Shown(first, inFirst));
    QTRY_COMPARE(x_.RootPixel(origin + inSecond), Shown(first, inSecond));

    // Recoloured in two bands, of which only the first is said to be drawn.
    QImage next = first;
    {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(QRectF(0, 100, kSide, 10), Qt::blue);
        p.fillRect(QRectF(0, 130, kSide, 10), Qt::blue);
    }
    const FaceRows drawn[] = {{100, 110}};
    QVERIFY(clock.presenter.Push(next, drawn, false));
    QTRY_COMPARE(x_.RootPixel(origin + inFirst), Shown(next, inFirst));
    QCOMPARE(x_.RootPixel(origin + inSecond), Shown(first, inSecond));
}

// Frames that change the outline only in some rows change the window's shapes
// in place; after a run of them the server's shapes are the last frame's outline.
void TestPresentation::shapesChangedInPlaceEndAsTheFrame_data() {
    QTest::addColumn<bool>("compositor");
    QTest::newRow("no compositor") << false;
    QTest::newRow("compositor") << true;
}

void TestPresentation::shapesChangedInPlaceEndAsTheFrame() {
    QFETCH(bool, compositor);
    SET_COMPOSITOR(compositor);
    ClockWindow clock;
    clock.setGeometry(650, 150, kSide, kSide);
    clock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clock));
    QImage frame = Frame(kSide, false);
    QVERIFY(clock.presenter.Push(frame, true));

    // A growing wedge cut out of the ring, then a speck in the margin, then the
    // wedge filled again: pixels both added and taken away.
    const auto drawRows = [&](const QRect& area, const QColor& colour) {
        QPainter p(&frame);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(area, colour);
        const FaceRows rows[] = {{area.top(), area.bottom() + 1}};
        QVERIFY(clock.presenter.Push(frame, rows, true));
    };
    drawRows(QRect(100, 20, 30, 25), Qt::transparent);
    drawRows(QRect(3, 200, 2, 2), Qt::white);
    drawRows(QRect(100, 20, 15, 25), Qt::red);

    AlphaRegion whole;
    // Composited, every pixel with any alpha at all shows and takes clicks.
    whole.SetMinAlpha(compositor ? 1 : kOpaqueLookMinAlpha);
    whole.Update(frame);
    QRegion scanned;
    for (const ShapeRect& r : whole.Rects()) {
        scanned += QRect(r.x, r.y, r.width, r.height);
    }
    const xcb_window_t window = clock.Native();
    QTRY_COMPARE(x_.Shape(window, XCB_SHAPE_SK_BOUNDING), scanned);
    // The input shape follows: the wedge passes clicks on, the speck takes them.
    const QPoint origin = x_.RootPosition(window);
    QVERIFY(!x_.TakesInputAt(window, origin + QPoint(120, 30)));
    QVERIFY(x_.TakesInputAt(window, origin + QPoint(3, 200)));
    QVERIFY(x_.TakesInputAt(window, origin + QPoint(105, 30)));
}

QTEST_MAIN(TestPresentation)
#include "test_presentation.moc"

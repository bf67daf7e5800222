#include "window/clock_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "common/clock_identity.h"
#include "face/frame_pipeline.h"
#include "face/qpainter_face_graphics.h"
#include "timezones/zone_time.h"
#include "window/face_presenter.h"
#include "window/hover_buttons.h"
#include "window/local_time.h"
#include "window/monitor_table.h"
#include "window/platform_window.h"
#include "window/weekday_names.h"
#include "window/window_move.h"
#include "window/work_area_rule.h"

namespace {

constexpr int kHoverTrackingMs = 100;
// How long the face must keep a new look before the coming minute is prepared for it.
constexpr int kPrepareAfterChangeMs = 2000;

}  // namespace

ClockWindow::ClockWindow(std::unique_ptr<ClockWindowHost> host, const ClockFaceSources& sources,
                         WindowSystem& windows, QWidget* parent)
    // A normal window, not a Qt::Tool one: Qt makes a tool window a utility
    // window transient for its unmapped client leader, and Weston's XWayland
    // window manager then shows its first frame only. Out of the taskbar, on
    // every desktop and on top come from the window's states instead.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      host_(std::move(host)),
      sources_(sources),
      secondTimer_(sources.Time) {
    // Kept whatever the window's type (Qt turns it off for tool windows).
    setAttribute(Qt::WA_QuitOnClose, true);
    setMouseTracking(true);
    platform_ = windows.ForClockWindow(*this);
    presenter_ = &platform_->Presenter();
    connect(presenter_, &FacePresenter::LookChanged, this, [this](bool compositor) {
        if (pipeline_) {
            pipeline_->SetCompositor(compositor);
        }
        shownKey_.reset();
        RequestFrame();
    });

    // Load: caption, place, no button under the cursor yet, stacking.
    setWindowTitle(ClockCaption(sources_.ClockName));
    MoveToStoredPlace();
    hoverButton_ = kHoverAway;
    ApplyStacking();

    connect(&secondTimer_, &SecondTimer::Second, this, [this] {
        DrawClock();
        Q_EMIT SecondTick();
    });
    prepareAhead_.setSingleShot(true);
    connect(&prepareAhead_, &QTimer::timeout, this, &ClockWindow::PrepareComingMinute);
    frameNow_.setSingleShot(true);
    connect(&frameNow_, &QTimer::timeout, this, &ClockWindow::DrawClock);
    hoverTimer_.setInterval(kHoverTrackingMs);
    connect(&hoverTimer_, &QTimer::timeout, this, &ClockWindow::TrackHover);
    move_ = new WindowMove(*this, *platform_);
    // The steps after a move run when the button is up.
    connect(move_, &WindowMove::Ended, this, [this] {
        GetMonitorID();
        ApplyWorkAreaRule();
        MoveToStoredPlace();
    });
    // Several screens may come and go at once (a dock is plugged in).
    monitorsChanged_.setSingleShot(true);
    connect(&monitorsChanged_, &QTimer::timeout, this, &ClockWindow::ReadMonitorsAgain);
    const auto monitorsMayDiffer = [this] { monitorsChanged_.start(0); };
    connect(qApp, &QGuiApplication::screenAdded, this, monitorsMayDiffer);
    connect(qApp, &QGuiApplication::screenRemoved, this, monitorsMayDiffer);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, monitorsMayDiffer);
    settingsChanged_.setSingleShot(true);
    connect(&settingsChanged_, &QTimer::timeout, this, &ClockWindow::WindowSettingsChanged);

    IniForm();
    RequestFrame();
    secondTimer_.Start();
    hoverTimer_.start();
}

ClockWindow::~ClockWindow() {
    // The presenter, a child, outlives our members while QWidget closes the window.
    ResetPipeline();
}

void ClockWindow::IniForm() {
    const int side = FaceSide(host_->Geometry());
    resize(side, side);
    ApplyWorkAreaRule();
    MoveToStoredPlace();
    CreateGraphic();
}

void ClockWindow::MoveToStoredPlace() {
    const ClockSettings& settings = host_->Settings();
    move(settings.Left / sources_.TwipsPerPixelX, settings.Top / sources_.TwipsPerPixelY);
}

void ClockWindow::CreateGraphic() {
    // The window's size as IniForm set it: on X the widget learns its new size
    // only when the window manager has answered. The surface holds the screen's
    // device pixels, so the face stays sharp on scaled screens; the face itself
    // is laid out in device-independent pixels.
    const int side = FaceSide(host_->Geometry());
    surface_ = std::make_unique<QPainterFaceGraphics>(QSize(side, side), devicePixelRatioF());
    CreateGraphicFont(*surface_, FaceFontName(), textTools_);
    // A new surface holds no frame, and has shown nothing yet.
    ResetPipeline();
    shownKey_.reset();
}

void ClockWindow::ResetPipeline() {
    preparing_ = false;
    presenter_->ForgetImage();
    pipeline_.reset();
}

void ClockWindow::DeleteGraphic() {
    ResetPipeline();
    DeleteGraphicFont(textTools_);
    surface_.reset();
}

void ClockWindow::ApplyStacking() {
    const bool topmost = host_->Settings().AlwaysOnTop == 1;
    if (QWindow* window = windowHandle()) {
        // In place: QWidget::setWindowFlag would make the native window again.
        window->setFlag(Qt::WindowStaysOnTopHint, topmost);
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    }
    if (!topmost && !platform_->ManagerStacks()) {
        // Out of the topmost layer, then above the other normal windows.
        lower();
        raise();
    }
}

void ClockWindow::ToggleAlwaysOnTop() {
    host_->SetAlwaysOnTop(host_->Settings().AlwaysOnTop != 0 ? 0 : 1);
    ApplyStacking();
    AnnounceSettingsChange();
}

void ClockWindow::ToggleScale() {
    host_->SetDisplayScale(host_->Settings().DisplayScale == 0 ? 1 : 0);
    RequestFrame();
    AnnounceSettingsChange();
}

void ClockWindow::ApplyWorkAreaRule() {
    const std::int32_t px = sources_.TwipsPerPixelX;
    const std::int32_t py = sources_.TwipsPerPixelY;
    const WindowPlace placed =
        ::ApplyWorkAreaRule({x() * px, y() * py}, FaceSide(host_->Geometry()), px, py,
                            WorkAreaOf(host_->Monitors(), host_->Settings().MonitorID,
                                       platform_->Monitors().PrimaryWorkArea()));
    host_->SetPlace(placed.Left, placed.Top);
    AnnounceSettingsChange();
}

void ClockWindow::AnnounceSettingsChange() {
    settingsChanged_.start(0);
}

void ClockWindow::GetMonitorID() {
    const QPoint cursor = QCursor::pos();
    if (const auto monitor = MonitorAt(host_->Monitors(), cursor.x(), cursor.y())) {
        host_->SetMonitorID(*monitor);
    }
}

void ClockWindow::ReadMonitorsAgain() {
    host_->TakeMonitors(platform_->Monitors().List());
    const QPoint centre = geometry().center();
    ClockSettings kept = host_->Settings();
    const bool moved = KeepOnAMonitor(host_->Monitors(), kept, centre.x(), centre.y(),
                                      sources_.TwipsPerPixelX, sources_.TwipsPerPixelY);
    host_->SetMonitorID(kept.MonitorID);
    host_->SetPlace(kept.Left, kept.Top);
    if (moved) {
        MoveToStoredPlace();
    }
    ApplyWorkAreaRule();
    MoveToStoredPlace();
}

void ClockWindow::RequestFrame() {
    frameNow_.start(0);
}

void ClockWindow::DrawClock() {
    const ClockSettings& settings = host_->Settings();

    // Zone time, from the machine's clock and zone as they are now.
    currentZoneTime_ = host_->ZoneTimeNow();
    FrameKey key{{currentZoneTime_, sources_.Weekdays.FullName(currentZoneTime_.DayOfWeek()),
                  WindowIsActive(), hoverButton_},
                 settings};
    if (surface_ == nullptr || !surface_->IsValid() || key == shownKey_) {
        return;
    }
    // Texts, sizes and sweeps, then the pixels that differ from the frame shown.
    const FrameModel next =
        ComputeFrame(settings, sources_.ClockName, key.Inputs, frame_, sources_.Separators);
    if (!pipeline_ || pipelineSettings_ != settings) {
        // New settings (a scale toggled in place) draw a whole frame with new pieces.
        ResetPipeline();
        pipeline_ = std::make_unique<FramePipeline>(
            *surface_, host_->Geometry(),
            FaceResources{host_->Tools(), textTools_, host_->Sprite(), &host_->Pictures()},
            presenter_->CompositorActive());
        pipelineSettings_ = settings;
    }
    const FramePipeline::Made made = pipeline_->Show(next, changes_);
    frame_ = next;
    if (presenter_->Show(pipeline_->Shown(), changes_)) {
        shownKey_ = std::move(key);
        ++framesPresented_;
    }
    // A face that looks otherwise now (focus ring, buttons, texts) has a minute of
    // its own to prepare: once the first frame is out, else once it has settled.
    if (made == FramePipeline::Made::Whole) {
        preparing_ = false;
        prepareAhead_.start(0);
    } else if (made == FramePipeline::Made::DrawnOther) {
        preparing_ = false;
        prepareAhead_.start(kPrepareAfterChangeMs);
    }
}

void ClockWindow::PrepareComingMinute() {
    // The next minute's frames, as they will come, through the pipeline now: from
    // its first second on, the clock then shows stored changes. A few at a time,
    // so that the window goes on answering; not while the pointer is over the face,
    // whose buttons come and go.
    if (!pipeline_ || !pipeline_->ShownFrame()) {
        return;
    }
    constexpr std::size_t kFramesAtOnce = 2;
    // The pointer over the face: the user may be about to press a button, which
    // must not wait behind frames that are not shown.
    if (hoverButton_ != kHoverAway || QGuiApplication::mouseButtons() != Qt::NoButton) {
        preparing_ = false;
        prepareAhead_.start(kPrepareAfterChangeMs);
        return;
    }
    if (!preparing_) {
        constexpr int kSecondsAhead = 61;
        std::vector<FrameModel> ahead;
        ahead.reserve(kSecondsAhead);
        FrameModel previous = frame_;
        for (int i = 1; i <= kSecondsAhead; ++i) {
            const OleDate time = currentZoneTime_.AddSeconds(i);
            const FrameInputs inputs{time, sources_.Weekdays.FullName(time.DayOfWeek()),
                                     WindowIsActive(), hoverButton_};
            previous = ComputeFrame(host_->Settings(), sources_.ClockName, inputs, previous,
                                    sources_.Separators);
            ahead.push_back(previous);
        }
        pipeline_->BeginPreparing(std::move(ahead));
        preparing_ = true;
    }
    preparing_ = pipeline_->PrepareSome(kFramesAtOnce);
    if (preparing_) {
        prepareAhead_.start(0);
    }
}

bool ClockWindow::WindowIsActive() const {
    // The clock has no parent and no child windows: it is active when it is the
    // application's active window. (QWidget::isActiveWindow asks the style and
    // the graphics view as well, which costs more than the rest of a frame's
    // decisions.)
    return QApplication::activeWindow() == this;
}

void ClockWindow::SetHoverButton(std::int32_t button) {
    if (button != hoverButton_) {
        hoverButton_ = button;
        RequestFrame();
    }
}

void ClockWindow::mouseMoveEvent(QMouseEvent* event) {
    if (move_->Following()) {
        move_->FollowTo(event->globalPosition().toPoint());
        return;
    }
    HoverAt(event->position().toPoint());
}

void ClockWindow::enterEvent(QEnterEvent* event) {
    // A pointer can come in with no move that Qt passes on: one put back on the
    // pixel it left from (a tablet, a touch, a warp) repeats the last position
    // Qt knows, and Qt drops it.
    if (!move_->Following()) {
        HoverAt(event->position().toPoint());
    }
    QWidget::enterEvent(event);
}

void ClockWindow::HoverAt(QPoint at) {
    if (!hoverTimer_.isActive()) {
        hoverTimer_.start();
    }
    SetHoverButton(HoverButtonAt(at.x(), at.y(), host_->Geometry().FaceCenter));
}

void ClockWindow::mousePressEvent(QMouseEvent* event) {
    // A click makes the clock the active window, so that its keys reach it;
    // some window managers do not focus tool windows by themselves.
    if (QApplication::activeWindow() != this) {
        activateWindow();
    }
    clickPending_ = event->button() == Qt::LeftButton;
    // Only the move button moves the clock, and only with the left button: the
    // window manager's move follows that one.
    if (event->button() == Qt::LeftButton && hoverButton_ == kHoverMove) {
        clickPending_ = false;
        move_->Start(event->globalPosition().toPoint());
    }
}

void ClockWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (move_->Following() && event->button() == Qt::LeftButton) {
        move_->Release();
        return;
    }
    if (event->button() == Qt::RightButton) {
        Q_EMIT TrayMenuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || !clickPending_) {
        return;
    }
    clickPending_ = false;
    if (hoverButton_ == kHoverClose) {
        Q_EMIT ExitRequested();
    } else if (hoverButton_ == kHoverSettings) {
        Q_EMIT ConfigDialogRequested();
    }
}

void ClockWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is no click of its own.
    clickPending_ = false;
    if (event->button() == Qt::LeftButton && hoverButton_ == kHoverFace) {
        Q_EMIT AboutBoxRequested();
    }
}

void ClockWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            ToggleAlwaysOnTop();
            break;
        case Qt::Key_PageDown:
            ToggleScale();
            break;
        case Qt::Key_PageUp:
            Q_EMIT ConfigDialogRequested();
            break;
        default:
            QWidget::keyPressEvent(event);
            break;
    }
}

void ClockWindow::TrackHover() {
    const QPoint cursor = QCursor::pos();
    const QRect frame = geometry();
    const bool inside = cursor.x() > frame.left() && cursor.x() < frame.left() + frame.width() &&
                        cursor.y() > frame.top() && cursor.y() < frame.top() + frame.height();
    if (!inside) {
        SetHoverButton(kHoverAway);
        hoverTimer_.stop();
        return;
    }
    const QPoint local = cursor - frame.topLeft();
    if (!InButtonColumn(local.x(), local.y(), frame.width())) {
        SetHoverButton(kHoverFace);
    }
}

bool ClockWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::WinIdChange:
            // The native window is new (first creation, or Qt made it again): it has
            // to be marked before the window manager sees it mapped.
            platform_->MarkDesktopWindow();
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            // The focus ring follows at once.
            RequestFrame();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

QPaintEngine* ClockWindow::paintEngine() const {
    // The presenter puts the face into the native window and answers exposures.
    return nullptr;
}

void ClockWindow::closeEvent(QCloseEvent* event) {
    secondTimer_.Stop();
    prepareAhead_.stop();
    frameNow_.stop();
    hoverTimer_.stop();
    move_->Stop();
    DeleteGraphic();
    Q_EMIT Unloading();
    event->accept();
}

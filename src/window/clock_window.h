#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "face/draw_clock.h"
#include "face/face_damage.h"
#include "face/face_frame.h"
#include "face/face_patch.h"
#include "settings/clock_settings.h"
#include "timezones/ole_date.h"
#include "window/clock_window_host.h"
#include "window/second_timer.h"

class FacePresenter;
class FramePipeline;
class LocalTimeSource;
class PlatformWindow;
class WindowMove;
class WindowSystem;
class QPainterFaceGraphics;
class WeekdayNames;

// What the clock window is made with, fixed for its life; what changes comes
// through its host.
struct ClockFaceSources {
    QString ClockName;
    LocalTimeSource& Time;
    const WeekdayNames& Weekdays;
    DateTimeSeparators Separators;
    // Window places are kept in twips.
    std::int32_t TwipsPerPixelX = 15;
    std::int32_t TwipsPerPixelY = 15;
};

// The clock window: frameless, not in the taskbar, found by other clock
// processes through its WM_CLASS class "ThunderRT6FormDC" and its title
// "Quorv Clock {" + name + "}". It shows the face with per-pixel alpha; only
// the face's visible pixels take the mouse.
class ClockWindow : public QWidget {
    Q_OBJECT
  public:
    // `windows` makes the window's platform side (states, presenter, watches).
    ClockWindow(std::unique_ptr<ClockWindowHost> host, const ClockFaceSources& sources,
                WindowSystem& windows, QWidget* parent = nullptr);
    ~ClockWindow() override;

    // Size and place from the settings and geometry, a new surface, layered set-up.
    void IniForm();
    // A surface of the window's size with the face's font set-up.
    void CreateGraphic();
    // Releases the surface and its font set-up.
    void DeleteGraphic();
    // Always on top or not, from the settings, changed in place: the window keeps
    // its class, title, shapes and place.
    void ApplyStacking();
    // MonitorID := the monitor under the cursor; unchanged when it is on none.
    void GetMonitorID();

    // One frame: zone time, texts, rings, presented. A frame whose inputs are
    // those of the last frame shown is neither drawn nor presented.
    void DrawClock();
    // Draws a frame at once rather than at the next second, for an event that
    // changes the picture.
    void RequestFrame();

    // The window system's side of this window: its close asked from outside, its end.
    PlatformWindow& Platform() const { return *platform_; }
    // The surface the face is drawn on; empty between DeleteGraphic and CreateGraphic.
    QPainterFaceGraphics* FaceSurface() const { return surface_.get(); }
    const OleDate& CurrentZoneTime() const { return currentZoneTime_; }
    std::int32_t HoverButton() const { return hoverButton_; }
    // Frames drawn and presented since the window was made.
    std::uint64_t FramesPresented() const { return framesPresented_; }
    // Whether the hover timer follows the cursor.
    bool HoverTracking() const { return hoverTimer_.isActive(); }

  Q_SIGNALS:
    // The window is closing, from inside the program or from outside (the
    // window manager's close, another clock's manager page, the session's end).
    void Unloading();
    // Once a second, after the frame of the new second.
    void SecondTick();
    // The close button: the clock ends, saving its settings.
    void ExitRequested();
    // The settings button or PageUp.
    void ConfigDialogRequested();
    // The right button released over the clock, at that point of the screen.
    void TrayMenuRequested(const QPoint& globalPos);
    // A double click on the face.
    void AboutBoxRequested();
    // The window changed its place, monitor, stacking or scale in the settings
    // record; sent once the event that did it is over.
    void WindowSettingsChanged();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QPaintEngine* paintEngine() const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // What decides a frame's picture, besides the clock's name.
    struct FrameKey {
        FrameInputs Inputs;
        ClockSettings Settings;
        friend bool operator==(const FrameKey&, const FrameKey&) = default;
    };

    void PrepareComingMinute();
    // The pipeline goes with its surface or settings; the presenter forgets its image.
    void ResetPipeline();
    bool WindowIsActive() const;
    void TrackHover();
    // The pointer over the window at `at`: hover tracking runs.
    void HoverAt(QPoint at);
    void SetHoverButton(std::int32_t button);
    // The window at Left and Top of the settings (twips).
    void MoveToStoredPlace();
    // Work-area rule and storing the place, run by every size change and move.
    void ApplyWorkAreaRule();
    void ToggleAlwaysOnTop();
    void ToggleScale();
    // Monitors came or went: the table again, and the clock kept on one of them.
    void ReadMonitorsAgain();
    void AnnounceSettingsChange();

    std::unique_ptr<ClockWindowHost> host_;
    ClockFaceSources sources_;
    std::unique_ptr<QPainterFaceGraphics> surface_;
    FaceTextTools textTools_;
    PlatformWindow* platform_ = nullptr;  // owned by the window
    FacePresenter* presenter_ = nullptr;  // owned by the window
    WindowMove* move_ = nullptr;          // DragWindow; owned by the window

    SecondTimer secondTimer_;  // a frame each second, just after the boundary
    QTimer frameNow_;          // a frame at once, for an event that changes the picture
    QTimer prepareAhead_;      // the coming minute's changes, once the first frame is out
    QTimer hoverTimer_;        // Timer2: follows the cursor while it may be over the window
    QTimer monitorsChanged_;
    QTimer settingsChanged_;

    // The left press that a release turns into a click.
    bool clickPending_ = false;

    OleDate currentZoneTime_;
    std::int32_t hoverButton_ = -1;
    // The frame shown last, and what turns each frame into the window's pixels,
    // made for one surface and one set of settings.
    FrameModel frame_;
    std::unique_ptr<FramePipeline> pipeline_;
    ClockSettings pipelineSettings_;
    bool preparing_ = false;  // the coming minute is being run through the pipeline
    ShownChanges changes_;
    std::optional<FrameKey> shownKey_;
    std::uint64_t framesPresented_ = 0;
};

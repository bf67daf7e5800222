#pragma once

#include <QImage>
#include <optional>
#include <vector>

#include "face/draw_clock.h"
#include "face/face_damage.h"
#include "face/face_frame.h"
#include "face/face_geometry.h"
#include "face/face_patch.h"
#include "face/frame_transitions.h"

class QPainterFaceGraphics;

// Turns each frame's model into the pixels the window shows, as cheaply as the
// frame allows. The image it keeps (Shown()) is the window's content in its shown
// form: premultiplied where a compositing manager blends it, else the opaque look.
//
// A frame that only moves the rings on and changes glyphs of the time text (almost
// every second) is made of stored changes: for each, the shown pixels it writes,
// found the first time it was drawn and kept with what else they depend on (a
// neighbouring ring's state there, the focus ring, the buttons, the neighbouring
// characters). Any other frame, and the first of each kind, is drawn by the full
// path (DrawFaceFrame on the surface, only the rows that differ), which stays the
// reference: what it draws is what every frame shows.
//
// Made anew for each surface; resources must outlive it.
class FramePipeline {
  public:
    FramePipeline(QPainterFaceGraphics& surface, const FaceGeometry& geometry,
                  const FaceResources& resources, bool compositor);

    // How a frame was made.
    enum class Made {
        FromStoredChanges,
        Drawn,       // the rings and digits moved, in a way not seen before
        DrawnOther,  // something else changed: texts, focus ring, buttons, scale
        Whole,
    };
    // Shows `next`: fills `changes` with what to send. The first frame, and the
    // first after a new look, is whole.
    Made Show(const FrameModel& next, ShownChanges& changes);

    // Runs `ahead` (the frames of the coming seconds) through the pipeline on a copy
    // of the shown image, which stays as it is, keeping what they change: the first
    // minute comes from stored changes as well. PrepareSome runs the next `count`
    // of them, so that the window goes on answering in between; false once all ran
    // (or a whole frame is due, which makes them moot).
    void BeginPreparing(std::vector<FrameModel> ahead);
    bool PrepareSome(std::size_t count);

    // Where a compositing manager blends the window, or no longer: the next frame
    // is drawn and sent whole, and the stored changes no longer hold.
    void SetCompositor(bool compositor);
    bool Compositor() const { return compositor_; }

    const QImage& Shown() const { return shown_; }
    const std::optional<FrameModel>& ShownFrame() const { return shownFrame_; }

    // For the tests and the benchmark: frames drawn by the full path, and the
    // stored changes.
    std::uint64_t FramesDrawn() const { return framesDrawn_; }
    const FacePatchCache& Patches() const { return patches_; }

  private:
    bool FromPatches(const std::vector<FaceTransition>& transitions, const FrameModel& next,
                     ShownChanges& changes);
    Made Draw(const FrameModel& next, const std::optional<std::vector<FaceTransition>>& transitions,
              ShownChanges& changes);
    // Takes the drawn rows into the shown image; stores what each transition changed
    // where it can be told apart from the others.
    void TakeDrawnRows(const FaceDamage& damage, const FrameModel& next,
                       const std::optional<std::vector<FaceTransition>>& transitions,
                       ShownChanges& changes);
    void FollowLayout(const FrameModel& next);

    QPainterFaceGraphics& surface_;
    const FaceGeometry& geometry_;
    FaceResources resources_;
    bool compositor_;
    bool whole_ = true;

    QImage shown_;
    std::optional<FrameModel> shownFrame_;
    FaceTextRows shownRows_;
    // The frames being prepared, and the shown state they are run on, kept aside
    // while the window shows its own.
    std::vector<FrameModel> ahead_;
    std::size_t aheadDone_ = 0;
    QImage aheadShown_;
    std::optional<FrameModel> aheadFrame_;
    FaceTextRows aheadRows_;
    // The frame the surface holds in all its rows (the shown one, or an older one).
    std::optional<FrameModel> drawnFrame_;
    FaceTextRows drawnRows_;

    // What the time text's characters and the other texts' lines take; made again
    // when the time text's pattern (its length, separators and size) or a text changes.
    QString cellsPattern_;
    FaceZones::TimeCells cells_;
    QString zonesFor_;
    FaceZones zones_;
    FacePatchCache patches_;
    std::uint64_t framesDrawn_ = 0;
};

// The columns (device pixels) each changing character of `frame`'s time text may
// draw, found by drawing the text alone with each digit in its place;
// characters whose columns meet form a group of two; none when more meet (the
// glyphs then shift one another).
FaceZones::TimeCells FindTimeCells(QPainterFaceGraphics& surface, const FaceGeometry& geometry,
                                   const FaceResources& resources, const FrameModel& frame);

#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "face/frame_transitions.h"
#include "face/shape_rect.h"

// What one frame changes on the shown image: the rectangles to send, and the
// pixels that enter and those that leave the window's outline.
struct ShownChanges {
    std::vector<QRect> Puts;  // image pixels
    std::vector<ShapeRect> Added;
    std::vector<ShapeRect> Removed;
    // Everything: the outline set anew and the whole image sent.
    bool Whole = false;

    void Clear() {
        Puts.clear();
        Added.clear();
        Removed.clear();
        Whole = false;
    }
};

// A run of pixels in one row of an image, [X0, X1).
struct PixelRun {
    int Y = 0;
    int X0 = 0;
    int X1 = 0;
};

// The pixels one change of the face writes, in their shown form, as runs with
// their new values; with the outline pixels it adds and removes, and its bounding
// rectangle.
class FacePatch {
  public:
    // Adds pixel (x, y) with its value before and after; pixels come in rows from
    // the top, each row from the left.
    void Add(int x, int y, QRgb before, QRgb after);

    // Writes the pixels into `shown` and notes what to send.
    void ApplyTo(QImage& shown, ShownChanges& changes) const;

    bool Empty() const { return runs_.empty(); }
    QRect Bounds() const { return bounds_; }
    std::size_t Bytes() const;
    std::size_t PixelCount() const { return pixels_.size(); }

  private:
    std::vector<PixelRun> runs_;
    std::vector<QRgb> pixels_;
    std::vector<ShapeRect> added_;
    std::vector<ShapeRect> removed_;
    QRect bounds_;
};

// `surface` (premultiplied) as a whole in the shown form, into `shown`.
void ToShownImage(const QImage& surface, bool compositor, QImage& shown);

// Writes `rows` (device pixels) of the premultiplied `surface` into `shown`, of the
// same size, in the shown form; adds what changed to `changes`, and tells
// `changed` of every pixel that did, with its values before and after.
using PixelChanged = std::function<void(int x, int y, QRgb before, QRgb after)>;
void TakeSurfaceRows(const QImage& surface, std::span<const FaceRows> rows, bool compositor,
                     QImage& shown, ShownChanges& changes, const PixelChanged& changed = {});

// The changes made so far, by transition, each valid where its dependencies hold.
// Bounded: past its budget nothing more is kept.
class FacePatchCache {
  public:
    explicit FacePatchCache(std::size_t budgetBytes = std::size_t{8} << 20)
        : budget_(budgetBytes) {}

    const FacePatch* Find(const FaceTransition& transition, const FrameModel& next) const;
    void Keep(const FaceTransition& transition, FaceDependencies dependencies, FacePatch patch);
    void Clear();

    std::size_t Bytes() const { return bytes_; }
    std::size_t Count() const { return count_; }

  private:
    struct Entry {
        FaceDependencies Dependencies;
        FacePatch Patch;
    };
    struct TransitionHash {
        std::size_t operator()(const FaceTransition& t) const;
    };
    std::unordered_map<FaceTransition, std::vector<Entry>, TransitionHash> entries_;
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
    std::size_t budget_;
};

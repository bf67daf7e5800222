#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <span>
#include <vector>

#include "face/face_graphics.h"
#include "face/shape_rect.h"

// The pixels of an image whose alpha is not 0, as disjoint rectangles in image
// pixels (the window's native pixels when the image is drawn at the window's
// device pixel ratio). A row's runs of such pixels become rectangles, and a run
// that repeats exactly in the next row grows its rectangle instead of starting
// one, so a disc comes out as one rectangle per distinct row width, not one per
// row and run.
//
// Rebuilding scans the pixels, so it runs only when the owner says the picture's
// outline may have changed (buttons shown or hidden, focus ring, size, text on a
// transparent disc), and then only over the rows that were drawn again; each
// row's runs are kept, and so are the buffers.
class AlphaRegion {
  public:
    // Pixels below `alpha` count as transparent (1 by default: only alpha 0 does).
    // A change takes effect at the next Update, which then scans the whole image.
    void SetMinAlpha(int alpha);
    int MinAlpha() const { return minAlpha_; }

    // Rebuilds the region from `image`; returns true when it differs from the
    // previous one (the first rebuild always differs).
    bool Update(const QImage& image);
    // The same after only `rows` (image pixels) of the image changed; the whole
    // image is scanned when its size differs from the last one.
    bool Update(const QImage& image, std::span<const FaceRows> rows);

    std::span<const ShapeRect> Rects() const { return rects_; }
    // What the last Update added to the region and took from it, as rectangles
    // one row high; only when it did not scan the whole image (the first Update
    // and a new size do).
    bool LastUpdateWasWhole() const { return lastWhole_; }
    std::span<const ShapeRect> Added() const { return added_; }
    std::span<const ShapeRect> Removed() const { return removed_; }
    // The size of the image last scanned; invalid before the first Update.
    QSize ImageSize() const { return size_; }

    friend bool operator==(const AlphaRegion& a, const AlphaRegion& b) {
        return a.rects_ == b.rects_;
    }

  private:
    struct Run {
        int x0;
        int x1;  // one past the last pixel
        friend bool operator==(const Run&, const Run&) = default;
    };
    struct OpenRect {
        Run run;
        int y0;
    };

    // Scans row `y` into its runs; true when they differ from what it had.
    bool ScanRow(const QImage& pixels, int y);
    void Build(std::vector<ShapeRect>& out);

    // The runs of `from` outside those of `minus`, as one-row rectangles at `y`.
    static void Difference(const std::vector<Run>& from, const std::vector<Run>& minus, int y,
                           std::vector<ShapeRect>& out);

    std::vector<ShapeRect> rects_;
    std::vector<std::vector<Run>> rowRuns_;
    bool lastWhole_ = true;
    std::vector<ShapeRect> added_;
    std::vector<ShapeRect> removed_;
    QSize size_;
    bool built_ = false;
    std::uint32_t minAlpha_ = 1;
    // Scratch, reused so that a rebuild allocates only while the outline grows.
    std::vector<ShapeRect> next_;
    std::vector<Run> scanned_;
    std::vector<OpenRect> open_;
    std::vector<OpenRect> stillOpen_;
};

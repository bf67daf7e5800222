/*
 * Turns an image's alpha channel into a list of rectangles and keeps it current with little work.
 * Update chooses between all rows and the given bands, ScanRow reduces each row to runs and
 * compares them with the kept ones, and Build merges the runs of all rows into rectangles. Rows
 * outside the bands are trusted to be unchanged, so a caller has to name every row it drew on.
 */
#include "face/alpha_region.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// X rectangles carry 16-bit coordinates.
constexpr int kMaxSide = std::numeric_limits<std::int16_t>::max();

// Takes half-open bounds: x 3 to 7 and y 10 to 12 give a 4 by 2 rectangle at (3, 10). Sides are
// capped at kMaxSide beforehand, so the narrowing casts lose nothing.
ShapeRect Close(int x0, int x1, int y0, int y1) {
    return ShapeRect{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                     static_cast<std::uint16_t>(x1 - x0), static_cast<std::uint16_t>(y1 - y0)};
}

}  // namespace

void AlphaRegion::SetMinAlpha(int alpha) {
    // At least 1, since with 0 even clear pixels would count as part of the region.
    const auto wanted = static_cast<std::uint32_t>(std::clamp(alpha, 1, 255));
    if (wanted != minAlpha_) {
        minAlpha_ = wanted;
        // The kept runs were made with the old threshold, so none of them can be reused.
        built_ = false;
    }
}

bool AlphaRegion::Update(const QImage& image) {
    const FaceRows all{0, image.height()};
    return Update(image, std::span<const FaceRows>(&all, 1));
}

bool AlphaRegion::Update(const QImage& image, std::span<const FaceRows> rows) {
    const int width = std::min(image.width(), kMaxSide);
    const int height = std::min(image.height(), kMaxSide);
    const bool whole = !built_ || image.size() != size_;
    const FaceRows all{0, height};
    if (whole) {
        // Replaces the caller's bands; `all` is a local that outlives every use of the span.
        rows = std::span<const FaceRows>(&all, 1);
        rowRuns_.resize(static_cast<std::size_t>(std::max(height, 0)));
        for (auto& runs : rowRuns_) {
            runs.clear();
        }
    }
    size_ = image.size();
    lastWhole_ = whole;
    added_.clear();
    removed_.clear();
    if (width <= 0 || height <= 0) {
        // An empty image counts as a change only on a first build or when there were rectangles to
        // lose.
        const bool changed = !built_ || !rects_.empty();
        rects_.clear();
        built_ = true;
        return changed;
    }
    // The clock's surface is always ARGB32 premultiplied; anything else is converted once.
    const bool argb32 = image.format() == QImage::Format_ARGB32_Premultiplied ||
                        image.format() == QImage::Format_ARGB32;
    // Both ARGB32 formats hold alpha in the top byte, so they are read as they are. An image
    // without alpha needs no conversion because ScanRow never looks at its pixels.
    const QImage converted = argb32 || !image.hasAlphaChannel()
                                 ? QImage()
                                 : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage& pixels = converted.isNull() ? image : converted;

    bool changed = whole;
    for (const FaceRows& band : rows) {
        for (int y = std::max(band.Top, 0); y < std::min(band.Bottom, height); ++y) {
            // The |= calls ScanRow for each row; a short-circuiting || would stop updating the
            // kept runs after the first change.
            changed |= ScanRow(pixels, y);
        }
    }
    built_ = true;
    if (!changed) {
        return false;
    }
    next_.clear();
    Build(next_);
    const bool differs = whole || next_ != rects_;
    // The old list goes to next_, where its buffer serves the next rebuild.
    rects_.swap(next_);
    return differs;
}

bool AlphaRegion::ScanRow(const QImage& pixels, int y) {
    const int width = std::min(pixels.width(), kMaxSide);
    scanned_.clear();
    if (!pixels.hasAlphaChannel()) {
        scanned_.push_back(Run{0, width});
    } else {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y));
        // With a threshold of 1, alphas 0, 9, 9, 0, 5 give the runs 1 to 3 and 4 to 5, ends
        // excluded. The runs come out sorted and never touch, which Difference and Build rely on.
        for (int x = 0; x < width;) {
            while (x < width && (row[x] >> 24) < minAlpha_) {
                ++x;
            }
            if (x == width) {
                break;
            }
            const int start = x;
            while (x < width && (row[x] >> 24) >= minAlpha_) {
                ++x;
            }
            scanned_.push_back(Run{start, x});
        }
    }
    std::vector<Run>& kept = rowRuns_[static_cast<std::size_t>(y)];
    if (kept == scanned_) {
        return false;
    }
    // Has to come before the kept runs are overwritten, as both differences need the old and the
    // new row.
    if (!lastWhole_) {
        Difference(scanned_, kept, y, added_);
        Difference(kept, scanned_, y, removed_);
    }
    kept.assign(scanned_.begin(), scanned_.end());
    return true;
}

// Cuts `minus` out of each run from left to right: 0 to 10 without 2 to 4 and 6 to 12 leaves 0 to
// 2 and 4 to 6.
void AlphaRegion::Difference(const std::vector<Run>& from, const std::vector<Run>& minus, int y,
                             std::vector<ShapeRect>& out) {
    std::size_t j = 0;
    for (const Run& run : from) {
        int x = run.x0;
        while (j < minus.size() && minus[j].x1 <= x) {
            ++j;
        }
        // Walks with its own index, because a run of `minus` that reaches past this run may also
        // cut the next one.
        for (std::size_t k = j; k < minus.size() && minus[k].x0 < run.x1; ++k) {
            if (minus[k].x0 > x) {
                out.push_back(Close(x, minus[k].x0, y, y + 1));
            }
            x = std::max(x, minus[k].x1);
        }
        if (x < run.x1) {
            out.push_back(Close(x, run.x1, y, y + 1));
        }
    }
}

// Example: rows 0 and 1 hold the run 2 to 5 and row 2 holds 1 to 6. The first run stays open over
// two rows and closes as 3 by 2, the second closes as 5 by 1 at the bottom.
void AlphaRegion::Build(std::vector<ShapeRect>& out) {
    const int height = static_cast<int>(rowRuns_.size());
    open_.clear();
    for (int y = 0; y < height; ++y) {
        // Both lists are sorted by x and disjoint: walk them together, carry on
        // the rectangles whose run repeats, close the others.
        stillOpen_.clear();
        std::size_t i = 0;
        for (const Run& run : rowRuns_[static_cast<std::size_t>(y)]) {
            while (i < open_.size() && open_[i].run.x0 < run.x0) {
                out.push_back(Close(open_[i].run.x0, open_[i].run.x1, open_[i].y0, y));
                ++i;
            }
            if (i < open_.size() && open_[i].run.x0 == run.x0 && open_[i].run.x1 == run.x1) {
                stillOpen_.push_back(open_[i]);
                ++i;
            } else {
                // An open rectangle with the same start but another end is not closed here; the
                // next run's loop or the one after the row does that.
                stillOpen_.push_back(OpenRect{run, y});
            }
        }
        // Closes what lies right of the row's last run; for a row without runs that is everything
        // open.
        for (; i < open_.size(); ++i) {
            out.push_back(Close(open_[i].run.x0, open_[i].run.x1, open_[i].y0, y));
        }
        open_.swap(stillOpen_);
    }
    // Rectangles reaching the last row have no following row to close them.
    for (const OpenRect& open : open_) {
        out.push_back(Close(open.run.x0, open.run.x1, open.y0, height));
    }
}

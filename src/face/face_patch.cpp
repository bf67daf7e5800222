/*
 * Records what a change of the face does to the shown image, so that it can be repeated without
 * drawing. TakeSurfaceRows compares freshly drawn rows with the shown image, gathers the differing
 * pixels in a FacePatch and applies it; its callback lets a caller build patches of its own, which
 * FacePatchCache keeps by transition. ToShownImage converts a whole surface instead and lists no
 * changes.
 */
#include "face/face_patch.h"

#include <algorithm>
#include <cstring>

#include "face/opaque_look.h"

void FacePatch::Add(int x, int y, QRgb before, QRgb after) {
    // Pixels at x 5, 6 and 7 of one row make the single run [5, 8); a next one at 9 starts
    // another.
    if (!runs_.empty() && runs_.back().Y == y && runs_.back().X1 == x) {
        ++runs_.back().X1;
    } else {
        runs_.push_back({y, x, x + 1});
    }
    pixels_.push_back(after);
    bounds_ |= QRect(x, y, 1, 1);
    // Shown pixels are in the outline exactly when they are not transparent.
    const bool was = qAlpha(before) != 0;
    const bool is = qAlpha(after) != 0;
    if (was != is) {
        // A pixel whose alpha goes from 80 to 200 stays in the outline and enters neither list.
        std::vector<ShapeRect>& rects = is ? added_ : removed_;
        if (!rects.empty() && rects.back().y == y && rects.back().x + rects.back().width == x) {
            ++rects.back().width;
        } else {
            rects.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1, 1});
        }
    }
}

void FacePatch::ApplyTo(QImage& shown, ShownChanges& changes) const {
    // The values of all runs lie end to end in the order of the runs, so one pointer walks through
    // them all.
    const QRgb* from = pixels_.data();
    for (const PixelRun& run : runs_) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(run.Y));
        const auto count = static_cast<std::size_t>(run.X1 - run.X0);
        std::memcpy(line + run.X0, from, count * sizeof(QRgb));
        from += count;
    }
    changes.Puts.push_back(bounds_);
    changes.Added.insert(changes.Added.end(), added_.begin(), added_.end());
    changes.Removed.insert(changes.Removed.end(), removed_.begin(), removed_.end());
}

std::size_t FacePatch::Bytes() const {
    return pixels_.size() * sizeof(QRgb) + runs_.size() * sizeof(PixelRun) +
           (added_.size() + removed_.size()) * sizeof(ShapeRect);
}

std::size_t FacePatchCache::TransitionHash::operator()(const FaceTransition& t) const {
    // Every field counts: two digits' states fill a whole 32-bit value.
    const std::uint64_t kind = (std::uint64_t{static_cast<std::uint8_t>(t.Layer)} << 8) | t.Index;
    // The cast to an unsigned 32-bit value keeps a negative To from spilling into the upper half,
    // where From lies.
    const std::uint64_t states = (std::uint64_t{static_cast<std::uint32_t>(t.From)} << 32) |
                                 static_cast<std::uint32_t>(t.To);
    return std::hash<std::uint64_t>{}(states ^ (kind * 0x9E3779B97F4A7C15ull));
}

const FacePatch* FacePatchCache::Find(const FaceTransition& transition,
                                      const FrameModel& next) const {
    const auto found = entries_.find(transition);
    if (found == entries_.end()) {
        return nullptr;
    }
    // One transition can be kept several times with different dependencies; the first entry that
    // holds is used. The returned pointer is good until Clear or the next Keep of the same
    // transition, which may move the entries.
    for (const Entry& entry : found->second) {
        if (entry.Dependencies.HoldFor(next)) {
            return &entry.Patch;
        }
    }
    return nullptr;
}

void FacePatchCache::Keep(const FaceTransition& transition, FaceDependencies dependencies,
                          FacePatch patch) {
    const std::size_t bytes = patch.Bytes();
    // Nothing is dropped to make room, but a smaller patch can still fit later.
    if (bytes_ + bytes > budget_) {
        return;
    }
    bytes_ += bytes;
    ++count_;
    entries_[transition].push_back({std::move(dependencies), std::move(patch)});
}

void FacePatchCache::Clear() {
    entries_.clear();
    count_ = 0;
    bytes_ = 0;
}

void ToShownImage(const QImage& surface, bool compositor, QImage& shown) {
    if (shown.size() != surface.size() || shown.format() != QImage::Format_ARGB32_Premultiplied) {
        shown = QImage(surface.size(), QImage::Format_ARGB32_Premultiplied);
    }
    shown.setDevicePixelRatio(surface.devicePixelRatio());
    for (int y = 0; y < surface.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(surface.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < surface.width(); ++x) {
            to[x] = ShownPixel(from[x], compositor);
        }
    }
}

void TakeSurfaceRows(const QImage& surface, std::span<const FaceRows> rows, bool compositor,
                     QImage& shown, ShownChanges& changes, const PixelChanged& changed) {
    for (const FaceRows& band : rows) {
        // A patch for each band gives each its own rectangle to send; a single patch would also
        // span the rows between the bands.
        FacePatch written;
        for (int y = std::max(band.Top, 0); y < std::min(band.Bottom, surface.height()); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(surface.constScanLine(y));
            const auto* to = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            for (int x = 0; x < surface.width(); ++x) {
                const QRgb after = ShownPixel(from[x], compositor);
                if (after != to[x]) {
                    written.Add(x, y, to[x], after);
                    if (changed) {
                        changed(x, y, to[x], after);
                    }
                }
            }
        }
        if (!written.Empty()) {
            written.ApplyTo(shown, changes);
        }
    }
}

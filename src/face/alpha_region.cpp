/*
 * Turns an image's alpha into a list of disjoint rectangles in two stages. ScanRow reduces a row
 * to runs of opaque enough pixels and keeps them in m_rowRuns; Build then sweeps the kept rows and
 * merges repeated runs into rectangles. Update chooses the rows to scan and skips Build when no
 * row's runs changed. In a partial scan the differences are gathered row by row in m_added and
 * m_removed.
 */
#include "face/alpha_region.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// X rectangles carry 16-bit coordinates.
constexpr int kMaxSide = std::numeric_limits<std::int16_t>::max();

// Takes half-open edges and gives origin and size: x 3 to 10 over rows 5 to 8 becomes 3, 5, 7, 3.
// The casts lose nothing because Update and ScanRow cap both sides at kMaxSide.
ShapeRect Close(int x0, int x1, int y0, int y1) {
    return ShapeRect{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                     static_cast<std::uint16_t>(x1 - x0), static_cast<std::uint16_t>(y1 - y0)};
}

}  // namespace

void AlphaRegion::SetMinAlpha(int alpha) {
    // At 0 every pixel would count as part of the region, and above 255 none could.
    const auto wanted = static_cast<std::uint32_t>(std::clamp(alpha, 1, 255));
    if (wanted != m_minAlpha) {
        m_minAlpha = wanted;
        m_built = false;
    }
}

bool AlphaRegion::Update(const QImage& image) {
    // Reading every row this way is not a whole scan in the sense of m_lastWhole: with the size
    // and threshold unchanged, Added and Removed are still filled.
    const FaceRows all{0, image.height()};
    return Update(image, std::span<const FaceRows>(&all, 1));
}

bool AlphaRegion::Update(const QImage& image, std::span<const FaceRows> rows) {
    const int width = std::min(image.width(), kMaxSide);
    const int height = std::min(image.height(), kMaxSide);
    // Must be worked out before m_size is overwritten below.
    const bool whole = !m_built || image.size() != m_size;
    const FaceRows all{0, height};
    if (whole) {
        rows = std::span<const FaceRows>(&all, 1);
        m_rowRuns.resize(static_cast<std::size_t>(std::max(height, 0)));
        for (auto& runs : m_rowRuns) {
            runs.clear();
        }
    }
    m_size = image.size();
    m_lastWhole = whole;
    m_added.clear();
    m_removed.clear();
    if (width <= 0 || height <= 0) {
        // With nothing to scan, the region becomes empty; that is a change on the first build or
        // when there were rectangles before.
        const bool changed = !m_built || !m_rects.empty();
        m_rects.clear();
        m_built = true;
        return changed;
    }
    // The clock's surface is always ARGB32 premultiplied; anything else is converted once.
    const bool argb32 = image.format() == QImage::Format_ARGB32_Premultiplied ||
                        image.format() == QImage::Format_ARGB32;
    // An image without an alpha channel needs no conversion, since ScanRow gives its rows one full
    // run without reading pixels. Both ARGB32 formats hold alpha in the top byte, which is all
    // that is read.
    const QImage converted = argb32 || !image.hasAlphaChannel()
                                 ? QImage()
                                 : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage& pixels = converted.isNull() ? image : converted;

    // A whole scan goes on to Build even if no row gained a run, so that old rectangles are
    // replaced.
    bool changed = whole;
    for (const FaceRows& band : rows) {
        // Bands are clipped to the image: -3 to 5 scans rows 0 to 4. A row named by two bands
        // compares equal the second time, so its differences are not recorded twice.
        for (int y = std::max(band.Top, 0); y < std::min(band.Bottom, height); ++y) {
            changed |= ScanRow(pixels, y);
        }
    }
    m_built = true;
    if (!changed) {
        return false;
    }
    m_next.clear();
    Build(m_next);
    // A whole scan reports true even when the rectangles come out equal. After the swap m_next
    // holds the old list, whose buffer serves the next rebuild.
    const bool differs = whole || m_next != m_rects;
    m_rects.swap(m_next);
    return differs;
}

bool AlphaRegion::ScanRow(const QImage& pixels, int y) {
    const int width = std::min(pixels.width(), kMaxSide);
    m_scanned.clear();
    if (!pixels.hasAlphaChannel()) {
        m_scanned.push_back(Run{0, width});
    } else {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y));
        // Alphas 0, 9, 9, 0, 4 with a threshold of 1 give the runs 1 to 3 and 4 to 5. Runs are
        // therefore sorted, not empty and at least one pixel apart, which Difference and Build
        // rely on.
        for (int x = 0; x < width;) {
            while (x < width && (row[x] >> 24) < m_minAlpha) {
                ++x;
            }
            if (x == width) {
                break;
            }
            const int start = x;
            while (x < width && (row[x] >> 24) >= m_minAlpha) {
                ++x;
            }
            m_scanned.push_back(Run{start, x});
        }
    }
    std::vector<Run>& kept = m_rowRuns[static_cast<std::size_t>(y)];
    if (kept == m_scanned) {
        return false;
    }
    // Both differences need the old runs, so they come before the assignment that overwrites them.
    if (!m_lastWhole) {
        Difference(m_scanned, kept, y, m_added);
        Difference(kept, m_scanned, y, m_removed);
    }
    kept.assign(m_scanned.begin(), m_scanned.end());
    return true;
}

void AlphaRegion::Difference(const std::vector<Run>& from, const std::vector<Run>& minus, int y,
                             std::vector<ShapeRect>& out) {
    // Both lists are sorted, so j moves forward only. The inner walk uses its own k because one
    // run of minus can reach into two runs of from: 0 to 4 and 6 to 9 minus 3 to 7 leaves 0 to 3
    // and 7 to 9.
    std::size_t j = 0;
    for (const Run& run : from) {
        int x = run.x0;
        while (j < minus.size() && minus[j].x1 <= x) {
            ++j;
        }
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

void AlphaRegion::Build(std::vector<ShapeRect>& out) {
    const int height = static_cast<int>(m_rowRuns.size());
    // m_open holds the rectangles that reach down to the row above. If rows 0 and 1 have the run 2
    // to 5 and row 2 has 2 to 6, row 2 closes a rectangle of height 2 and opens another at y 2.
    // Equal runs give the same list in the same order, so lists can be compared directly.
    m_open.clear();
    for (int y = 0; y < height; ++y) {
        // Both lists are sorted by x and disjoint: walk them together, carry on
        // the rectangles whose run repeats, close the others.
        m_stillOpen.clear();
        std::size_t i = 0;
        for (const Run& run : m_rowRuns[static_cast<std::size_t>(y)]) {
            while (i < m_open.size() && m_open[i].run.x0 < run.x0) {
                out.push_back(Close(m_open[i].run.x0, m_open[i].run.x1, m_open[i].y0, y));
                ++i;
            }
            if (i < m_open.size() && m_open[i].run.x0 == run.x0 && m_open[i].run.x1 == run.x1) {
                m_stillOpen.push_back(m_open[i]);
                ++i;
            } else {
                // An open rectangle with the same left edge but another right edge is not passed
                // over here; the next run's loop or the one after the row closes it.
                m_stillOpen.push_back(OpenRect{run, y});
            }
        }
        for (; i < m_open.size(); ++i) {
            out.push_back(Close(m_open[i].run.x0, m_open[i].run.x1, m_open[i].y0, y));
        }
        m_open.swap(m_stillOpen);
    }
    // Rectangles still open reach the bottom edge.
    for (const OpenRect& open : m_open) {
        out.push_back(Close(open.run.x0, open.run.x1, open.y0, height));
    }
}

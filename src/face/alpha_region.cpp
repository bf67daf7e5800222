#include "face/alpha_region.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// X rectangles carry 16-bit coordinates.
constexpr int kMaxSide = std::numeric_limits<std::int16_t>::max();

ShapeRect Close(int x0, int x1, int y0, int y1) {
    return ShapeRect{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                     static_cast<std::uint16_t>(x1 - x0), static_cast<std::uint16_t>(y1 - y0)};
}

}  // namespace

bool AlphaRegion::Update(const QImage& image) {
    m_next.clear();
    Build(image, m_next);
    m_size = image.size();
    const bool changed = !m_built || m_next != m_rects;
    m_built = true;
    m_rects.swap(m_next);
    return changed;
}

void AlphaRegion::Build(const QImage& image, std::vector<ShapeRect>& out) {
    const int width = std::min(image.width(), kMaxSide);
    const int height = std::min(image.height(), kMaxSide);
    if (width <= 0 || height <= 0) {
        return;
    }
    if (!image.hasAlphaChannel()) {
        out.push_back(Close(0, width, 0, height));
        return;
    }
    const bool argb32 = image.format() == QImage::Format_ARGB32_Premultiplied ||
                        image.format() == QImage::Format_ARGB32;
    // The clock's surface is always ARGB32 premultiplied; anything else is converted once.
    const QImage converted =
        argb32 ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage& pixels = argb32 ? image : converted;

    m_open.clear();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y));
        m_runs.clear();
        for (int x = 0; x < width;) {
            while (x < width && (row[x] >> 24) == 0) {
                ++x;
            }
            if (x == width) {
                break;
            }
            const int start = x;
            while (x < width && (row[x] >> 24) != 0) {
                ++x;
            }
            m_runs.push_back(Run{start, x});
        }
        // Both lists are sorted by x and disjoint: walk them together, carry on
        // the rectangles whose run repeats, close the others.
        m_stillOpen.clear();
        std::size_t i = 0;
        for (const Run& run : m_runs) {
            while (i < m_open.size() && m_open[i].run.x0 < run.x0) {
                out.push_back(Close(m_open[i].run.x0, m_open[i].run.x1, m_open[i].y0, y));
                ++i;
            }
            if (i < m_open.size() && m_open[i].run.x0 == run.x0 && m_open[i].run.x1 == run.x1) {
                m_stillOpen.push_back(m_open[i]);
                ++i;
            } else {
                m_stillOpen.push_back(OpenRect{run, y});
            }
        }
        for (; i < m_open.size(); ++i) {
            out.push_back(Close(m_open[i].run.x0, m_open[i].run.x1, m_open[i].y0, y));
        }
        m_open.swap(m_stillOpen);
    }
    for (const OpenRect& open : m_open) {
        out.push_back(Close(open.run.x0, open.run.x1, open.y0, height));
    }
}

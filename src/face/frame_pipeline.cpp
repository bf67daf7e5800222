#include "face/frame_pipeline.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

#include "face/opaque_look.h"
#include "face/qpainter_face_graphics.h"

namespace {

Q_LOGGING_CATEGORY(lcPipeline, "quorv.face.pipeline", QtWarningMsg)

// A change larger than this share of the face (a ring's whole turn, a new colour)
// is drawn whenever it comes rather than kept.
constexpr std::size_t kLargestKeptShare = 6;

bool IsChangingCharacter(QChar c) {
    return c.isDigit() || c == u'A' || c == u'P';
}

// The time text with its changing characters masked: two texts of one pattern
// are laid out alike.
QString PatternOf(const FrameModel& frame) {
    QString pattern = frame.TimeText;
    for (QChar& c : pattern) {
        if (IsChangingCharacter(c)) {
            c = u'#';
        }
    }
    return pattern + QChar(frame.TimeFontSize);
}

void AddDamage(FaceDamage& to, const FaceDamage& from) {
    for (const FaceRows& band : from.Bands()) {
        to.Add(band);
    }
}

// Columns of rows [top, bottom) where two images differ: [first, last + 1), or
// an empty pair.
std::pair<int, int> DifferingColumns(const QImage& a, const QImage& b, int top, int bottom) {
    int first = a.width();
    int last = -1;
    for (int y = top; y < bottom; ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (p[x] != q[x]) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last < first ? std::pair<int, int>{0, 0} : std::pair<int, int>{first, last + 1};
}

}  // namespace

FaceZones::TimeCells FindTimeCells(QPainterFaceGraphics& surface, const FaceGeometry& geometry,
                                   const FaceResources& resources, const FrameModel& frame,
                                   const FaceRows& timeRows) {
    const qreal ratio = surface.Image().devicePixelRatio();
    const FaceRows rows = DeviceRows(timeRows, ratio);
    FaceZones::TimeCells cells{{}, rows.Top, rows.Bottom};
    if (resources.Tools.TimeBrush == nullptr || rows.Empty()) {
        return cells;
    }
    const int side = FaceSide(geometry);
    QPainterFaceGraphics scratch(QSize(side, side), ratio);
    if (!scratch.IsValid()) {
        return cells;
    }
    const FaceRectF box = TextBoxes(geometry).Time;
    scratch.SetClipRows(std::span<const FaceRows>(&timeRows, 1));
    const auto draw = [&](const QString& text) {
        scratch.Clear(0);
        DrawText(scratch, resources.Text, text, box, resources.Tools.TimeBrush.get(),
                 frame.TimeFontSize, FaceFontRegular);
        return scratch.Image().copy();
    };
    const QImage base = draw(frame.TimeText);
    const int top = std::max(rows.Top, 0);
    const int bottom = std::min(rows.Bottom, base.height());
    cells.Columns.assign(static_cast<std::size_t>(frame.TimeText.size()), {0, 0});
    for (qsizetype i = 0; i < frame.TimeText.size(); ++i) {
        const QChar own = frame.TimeText.at(i);
        if (!IsChangingCharacter(own)) {
            continue;
        }
        const QString candidates =
            own.isDigit() ? QStringLiteral("0123456789") : QStringLiteral("AP");
        std::pair<int, int> columns{0, 0};
        for (const QChar c : candidates) {
            QString text = frame.TimeText;
            text[i] = c;
            const auto differ = DifferingColumns(base, draw(text), top, bottom);
            if (differ.second > differ.first) {
                columns = columns.second > columns.first
                              ? std::pair<int, int>{std::min(columns.first, differ.first),
                                                    std::max(columns.second, differ.second)}
                              : differ;
            }
        }
        cells.Columns[static_cast<std::size_t>(i)] = columns;
    }
    // Each character must draw apart from the others, or their glyphs depend on
    // one another (a text whose width changes with its digits moves as a whole).
    for (std::size_t i = 0; i < cells.Columns.size(); ++i) {
        for (std::size_t j = i + 1; j < cells.Columns.size(); ++j) {
            const auto& a = cells.Columns[i];
            const auto& b = cells.Columns[j];
            if (a.second > a.first && b.second > b.first && a.first < b.second &&
                b.first < a.second) {
                qCDebug(lcPipeline) << "time text characters" << i << j << "draw over each other";
                cells.Columns.clear();
                return cells;
            }
        }
    }
    return cells;
}

FramePipeline::FramePipeline(QPainterFaceGraphics& surface, const FaceGeometry& geometry,
                             const FaceResources& resources, bool compositor)
    : surface_(surface), geometry_(geometry), resources_(resources), compositor_(compositor) {}

void FramePipeline::SetCompositor(bool compositor) {
    if (compositor != compositor_) {
        compositor_ = compositor;
        whole_ = true;
        patches_.Clear();
    }
}

void FramePipeline::Show(const FrameModel& next, ShownChanges& changes) {
    changes.Clear();
    std::optional<std::vector<FaceTransition>> transitions;
    if (!whole_ && shownFrame_) {
        transitions = TransitionsBetween(*shownFrame_, next);
        if (transitions && FromPatches(*transitions, next, changes)) {
            shownFrame_ = next;
            return;
        }
    }
    Draw(next, transitions, changes);
}

bool FramePipeline::FromPatches(const std::vector<FaceTransition>& transitions,
                                const FrameModel& next, ShownChanges& changes) {
    std::array<const FacePatch*, 16> found{};
    if (transitions.size() > found.size()) {
        return false;
    }
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        found[i] = patches_.Find(transitions[i], next);
        if (found[i] == nullptr) {
            return false;
        }
    }
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        if (!found[i]->Empty()) {
            found[i]->ApplyTo(shown_, changes);
        }
    }
    return true;
}

void FramePipeline::Draw(const FrameModel& next,
                         const std::optional<std::vector<FaceTransition>>& transitions,
                         ShownChanges& changes) {
    ++framesDrawn_;
    FaceTextRows nextRows = drawnRows_;
    MeasureFaceTexts(surface_, resources_.Text, geometry_, next,
                     drawnFrame_ ? &*drawnFrame_ : nullptr, nextRows);
    const int side = FaceSide(geometry_);
    const bool whole = whole_ || !drawnFrame_ || !shownFrame_ || shown_.isNull() ||
                       shown_.size() != surface_.Image().size();
    FaceDamage damage = whole ? FaceDamage::Whole(side)
                              : FrameDamage(geometry_, *drawnFrame_, drawnRows_, next, nextRows);
    if (!whole) {
        // The surface may hold an older frame than the one shown: the rows that
        // differ from the shown one are drawn too.
        AddDamage(damage, FrameDamage(geometry_, *shownFrame_, shownRows_, next, nextRows));
    }
    DrawFaceFrame(surface_, geometry_, next, resources_, &damage, &nextRows);
    drawnFrame_ = next;
    drawnRows_ = nextRows;
    FollowLayout(next);

    if (whole) {
        ToShownImage(surface_.Image(), compositor_, shown_);
        changes.Whole = true;
        changes.Puts.push_back(shown_.rect());
        whole_ = false;
    } else {
        TakeDrawnRows(damage, next, transitions, changes);
    }
    shownFrame_ = next;
    shownRows_ = nextRows;
}

void FramePipeline::TakeDrawnRows(const FaceDamage& damage, const FrameModel& next,
                                  const std::optional<std::vector<FaceTransition>>& transitions,
                                  ShownChanges& changes) {
    const QImage& surface = surface_.Image();
    const qreal ratio = surface.devicePixelRatio();
    // What each transition changed, while every changed pixel belongs to exactly one.
    const bool sorting = transitions && !transitions->empty();
    std::vector<FacePatch> parts(sorting ? transitions->size() : 0);
    std::vector<bool> apart(parts.size(), true);
    bool sorted = sorting;
    std::vector<FaceRows> bands;
    for (const FaceRows& band : damage.Bands()) {
        bands.push_back(DeviceRows(band, ratio));
    }
    std::array<std::size_t, 16> candidates{};
    const auto sort = [&](int x, int y, QRgb before, QRgb after) {
        if (!sorted) {
            return;
        }
        std::size_t count = 0;
        for (std::size_t t = 0; t < transitions->size() && count < candidates.size(); ++t) {
            if (zones_.InZone((*transitions)[t], x, y, true)) {
                candidates[count++] = t;
            }
        }
        if (count > 1) {
            // Near two changes: their own pixels, without margins, tell.
            std::size_t own = 0;
            std::size_t owner = 0;
            for (std::size_t c = 0; c < count; ++c) {
                apart[candidates[c]] = false;
                if (zones_.InZone((*transitions)[candidates[c]], x, y, false)) {
                    ++own;
                    owner = candidates[c];
                }
            }
            count = own;
            candidates[0] = owner;
        }
        if (count != 1) {
            sorted = false;  // a pixel no single change explains
            return;
        }
        parts[candidates[0]].Add(x, y, before, after);
    };
    TakeSurfaceRows(surface, bands, compositor_, shown_, changes,
                    sorting ? PixelChanged(sort) : PixelChanged());
    if (!sorted) {
        return;
    }
    const std::size_t largest =
        static_cast<std::size_t>(shown_.width()) * static_cast<std::size_t>(shown_.height()) /
        kLargestKeptShare;
    for (std::size_t t = 0; t < parts.size(); ++t) {
        if (!apart[t] || parts[t].PixelCount() > largest) {
            continue;
        }
        if (auto dependencies = FaceDependencies::Of(zones_, (*transitions)[t], next)) {
            patches_.Keep((*transitions)[t], std::move(*dependencies), std::move(parts[t]));
        }
    }
}

FaceZones::Box FramePipeline::TextBox(const QString& text, const FaceRectF& box,
                                      std::uint8_t size) {
    const FaceRows rows = TextRows(surface_, resources_.Text, text, box, size);
    if (rows.Empty()) {
        return {};
    }
    // Wrapped lines may take the whole width of the box.
    const qreal ratio = surface_.Image().devicePixelRatio();
    const FaceRows device = DeviceRows(rows, ratio);
    return {static_cast<int>(std::floor(box.left * ratio)), device.Top,
            static_cast<int>(std::ceil((box.left + box.width) * ratio)), device.Bottom};
}

void FramePipeline::FollowLayout(const FrameModel& next) {
    const QString pattern = PatternOf(next);
    if (pattern != cellsPattern_) {
        cellsPattern_ = pattern;
        cells_ = FindTimeCells(surface_, geometry_, resources_, next, drawnRows_.Time);
        // Stored changes of characters belong to the cells they were found in.
        patches_.Clear();
    }
    const QString zonesFor = pattern + u'\n' + next.NameText + u'\n' + next.DateText;
    if (zonesFor != zonesFor_) {
        zonesFor_ = zonesFor;
        const FaceTextBoxes boxes = TextBoxes(geometry_);
        zones_ = FaceZones(geometry_, surface_.Image().devicePixelRatio(), cells_,
                           TextBox(next.NameText, boxes.Name, next.SmallFontSize),
                           TextBox(next.DateText, boxes.Date, next.SmallFontSize));
    }
}

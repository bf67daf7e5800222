/*
 * Brings the shown image from one frame to the next, by stored pixel changes where it can and by
 * drawing where it must. When every transition of a step has a valid patch, Show only applies
 * those. Otherwise Draw paints the differing rows, and TakeDrawnRows copies them over and sorts
 * the changed pixels into patches for later. The frame on the surface and the frame on the shown
 * image are therefore tracked separately. BeginPreparing, followed by repeated PrepareSome calls,
 * sends coming frames down the same path to fill the cache early.
 */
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

// The digits of the time text change each on its own place. (A and P of the
// 12-hour format are not as wide as each other: the whole text moves when the
// half of the day changes, so that belongs to the text's pattern.)
bool IsChangingCharacter(QChar c) {
    return c.isDigit();
}

// The time text with its digits masked: two texts of one pattern are laid out alike.
QString PatternOf(const FrameModel& frame) {
    QString pattern = frame.TimeText;
    for (QChar& c : pattern) {
        if (IsChangingCharacter(c)) {
            c = u'#';
        }
    }
    // The font size is part of the pattern because the same text in another size lies elsewhere:
    // "12:34" gives "##:##" and the size as one more character.
    return pattern + QChar(frame.TimeFontSize);
}

struct FaceTimeCell {
    int Place;
    FaceZones::Box Columns;
};

void AddDamage(FaceDamage& to, const FaceDamage& from) {
    for (const FaceRows& band : from.Bands()) {
        to.Add(band);
    }
}

// Where two images differ within rows [top, bottom): columns [Left, Right) and
// rows [Top, Bottom), or an empty box.
FaceZones::Box Difference(const QImage& a, const QImage& b, int top, int bottom) {
    // The box starts inside out, so the first differing pixel sets all four sides; if none
    // differs, an empty box is returned. `b` must be at least as large as `a` in the rows
    // compared.
    FaceZones::Box box{a.width(), bottom, -1, -1};
    for (int y = top; y < bottom; ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (p[x] != q[x]) {
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
            }
        }
    }
    return box.Empty() ? FaceZones::Box{} : box;
}

FaceZones::Box Union(const FaceZones::Box& a, const FaceZones::Box& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

// A surface of the face's size for drawing one text alone.
class TextScratch {
  public:
    // graphics_ is declared before empty_ and so is ready when empty_ copies it. The copy has its
    // own pixels, which later drawing leaves alone. `resources` is held by reference and must
    // outlive this object.
    TextScratch(const FaceGeometry& geometry, qreal ratio, const FaceResources& resources)
        : graphics_(QSize(FaceSide(geometry), FaceSide(geometry)), ratio),
          resources_(resources),
          empty_(graphics_.Image().copy()) {}

    bool IsValid() const { return graphics_.IsValid(); }
    // Where `text` puts ink in `box`.
    FaceZones::Box Ink(const QString& text, const FaceRectF& box, const FaceBrush* brush,
                       std::uint8_t size) {
        return Difference(Draw(text, box, brush, size), empty_, 0, empty_.height());
    }
    QImage Draw(const QString& text, const FaceRectF& box, const FaceBrush* brush,
                std::uint8_t size) {
        graphics_.Clear(0);
        DrawText(graphics_, resources_.Text, text, box, brush, size, FaceFontRegular);
        return graphics_.Image().copy();
    }

  private:
    QPainterFaceGraphics graphics_;
    const FaceResources& resources_;
    QImage empty_;
};

}  // namespace

// Finds by trial where each digit can put ink: every digit place is drawn with 0 to 9, and what
// differs from the frame's own text is joined into one box. "12:34:56" has six such places and
// takes 60 drawings besides two of the text itself, so FollowLayout calls this only for a new
// pattern.
FaceZones::TimeCells FindTimeCells(QPainterFaceGraphics& surface, const FaceGeometry& geometry,
                                   const FaceResources& resources, const FrameModel& frame) {
    FaceZones::TimeCells cells;
    const FaceBrush* brush = resources.Tools.TimeBrush.get();
    TextScratch scratch(geometry, surface.Image().devicePixelRatio(), resources);
    if (brush == nullptr || !scratch.IsValid()) {
        return cells;
    }
    const FaceRectF box = TextBoxes(geometry).Time;
    const QImage base = scratch.Draw(frame.TimeText, box, brush, frame.TimeFontSize);
    // Each changing character: where its glyphs differ from one another.
    std::vector<FaceTimeCell> found;
    FaceZones::Box rows = scratch.Ink(frame.TimeText, box, brush, frame.TimeFontSize);
    for (qsizetype i = 0; i < frame.TimeText.size(); ++i) {
        const QChar own = frame.TimeText.at(i);
        if (!IsChangingCharacter(own)) {
            continue;
        }
        const QString candidates = QStringLiteral("0123456789");
        FaceZones::Box columns;
        for (const QChar c : candidates) {
            QString text = frame.TimeText;
            text[i] = c;
            columns =
                Union(columns, Difference(base, scratch.Draw(text, box, brush, frame.TimeFontSize),
                                          0, base.height()));
        }
        if (!columns.Empty()) {
            found.push_back({static_cast<int>(i), columns});
            // Other digits can reach higher or lower than the ones in this frame, and the rows
            // must hold them all.
            rows = Union(rows, columns);
        }
    }
    // Characters whose glyphs meet change together, two at most; wider meetings
    // (a text whose width changes with its digits moves as a whole) have none.
    for (std::size_t i = 0; i < found.size(); ++i) {
        FaceZones::TimeCells::Group group{found[i].Place, 1, found[i].Columns.Left,
                                          found[i].Columns.Right};
        if (i + 1 < found.size() && found[i + 1].Columns.Left < group.Right) {
            // The count includes characters in between. In "12:34:56", digits meeting at places 0
            // and 1 give 2, but at places 1 and 3 they give 3 because of the colon, which is
            // refused below.
            group.Count = found[i + 1].Place - group.First + 1;
            group.Right = std::max(group.Right, found[i + 1].Columns.Right);
            ++i;
        }
        const bool meetsNext = i + 1 < found.size() && found[i + 1].Columns.Left < group.Right;
        if (group.Count > 2 || meetsNext) {
            qCDebug(lcPipeline) << "the time text's glyphs move together";
            return {};
        }
        cells.Groups.push_back(group);
    }
    cells.Top = rows.Top;
    cells.Bottom = rows.Bottom;
    return cells;
}

FramePipeline::FramePipeline(QPainterFaceGraphics& surface, const FaceGeometry& geometry,
                             const FaceResources& resources, bool compositor)
    : surface_(surface), geometry_(geometry), resources_(resources), compositor_(compositor) {}

// Stored patches hold pixels already converted for the old compositor state, so they are dropped
// and the next Show draws everything. Setting the same value again costs nothing and keeps the
// cache.
void FramePipeline::SetCompositor(bool compositor) {
    if (compositor != compositor_) {
        compositor_ = compositor;
        whole_ = true;
        patches_.Clear();
    }
}

FramePipeline::Made FramePipeline::Show(const FrameModel& next, ShownChanges& changes) {
    changes.Clear();
    std::optional<std::vector<FaceTransition>> transitions;
    if (!whole_ && shownFrame_) {
        transitions = TransitionsBetween(*shownFrame_, next, cells_);
        if (transitions && FromPatches(*transitions, next, changes)) {
            // Only the shown frame moves on here; the surface and drawnFrame_ stay at the frame
            // drawn last.
            shownFrame_ = next;
            return Made::FromStoredChanges;
        }
    }
    return Draw(next, transitions, changes);
}

// The frames will run one after another, the first from the frame shown now, so the transitions
// prepared are those between neighbours in the list. Before a first whole frame there is nothing
// to start from, and the list is dropped.
void FramePipeline::BeginPreparing(std::vector<FrameModel> ahead) {
    ahead_ = std::move(ahead);
    aheadDone_ = 0;
    if (whole_ || !shownFrame_) {
        ahead_.clear();
        return;
    }
    aheadShown_ = shown_.copy();
    aheadFrame_ = shownFrame_;
    aheadRows_ = shownRows_;
}

// Runs at most `count` frames and returns true while some are left: of 60 frames with 50 done, a
// count of 20 runs the last 10 and returns false.
bool FramePipeline::PrepareSome(std::size_t count) {
    if (whole_ || aheadDone_ >= ahead_.size()) {
        ahead_.clear();
        aheadShown_ = QImage();
        return false;
    }
    // The frames run on the state kept aside; the window's own is put back after.
    std::swap(shown_, aheadShown_);
    std::swap(shownFrame_, aheadFrame_);
    std::swap(shownRows_, aheadRows_);
    ShownChanges changes;
    const std::size_t end = std::min(ahead_.size(), aheadDone_ + count);
    for (; aheadDone_ < end; ++aheadDone_) {
        // The reported changes are not used; the gain is the patches left in the cache. The
        // surface and drawnFrame_ are not swapped back, so the surface can end up holding a frame
        // that was never shown.
        Show(ahead_[aheadDone_], changes);
    }
    std::swap(shown_, aheadShown_);
    std::swap(shownFrame_, aheadFrame_);
    std::swap(shownRows_, aheadRows_);
    return aheadDone_ < ahead_.size();
}

bool FramePipeline::FromPatches(const std::vector<FaceTransition>& transitions,
                                const FrameModel& next, ShownChanges& changes) {
    std::array<const FacePatch*, 16> found{};
    if (transitions.size() > found.size()) {
        return false;
    }
    // All patches are looked up before the first is applied. Applying each as it is found would
    // leave the shown image between two frames when a later one is missing.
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

FramePipeline::Made FramePipeline::Draw(
    const FrameModel& next, const std::optional<std::vector<FaceTransition>>& transitions,
    ShownChanges& changes) {
    ++framesDrawn_;
    qCDebug(lcPipeline) << "drawn:" << next.TimeText
                        << (transitions ? "new changes" : "other frame");
    FaceTextRows nextRows = drawnRows_;
    MeasureFaceTexts(surface_, resources_.Text, geometry_, next,
                     drawnFrame_ ? &*drawnFrame_ : nullptr, nextRows);
    const int side = FaceSide(geometry_);
    const bool whole = whole_ || !drawnFrame_ || !shownFrame_ || shown_.isNull() ||
                       shown_.size() != surface_.Image().size();
    // Comparing with the surface alone is not enough. If the surface holds second 10, patches have
    // moved the shown image to 14 and the next frame is 10 again, this damage is empty although
    // the shown image has to change.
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
    // This must come before TakeDrawnRows, which sorts pixels by the zones set here. A new pattern
    // also empties the cache, and that has to happen before this frame's patches go in.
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
    return whole ? Made::Whole : (transitions ? Made::Drawn : Made::DrawnOther);
}

// Copies the drawn rows into the shown image and, given transitions, stores a patch for each one
// that can be told apart. The image receives every changed pixel in either case; when sorting
// fails, only the storing is given up.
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
        // Rounding goes outwards so that partly covered device rows are included: at ratio 1.5,
        // rows [3, 5) become [4, 8).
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
                // Where margins overlap, a pixel may depend on both changes, so none of these
                // candidates is kept. Finding a single owner still matters, because it lets the
                // frame's other transitions be stored.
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
        qCDebug(lcPipeline) << "a changed pixel belongs to no single change";
        return;
    }
    // A shown image of 200 by 200 pixels gives 40000 / 6, so a patch of up to 6666 pixels is kept.
    const std::size_t largest = static_cast<std::size_t>(shown_.width()) *
                                static_cast<std::size_t>(shown_.height()) / kLargestKeptShare;
    for (std::size_t t = 0; t < parts.size(); ++t) {
        const FaceTransition& transition = (*transitions)[t];
        if (!apart[t] || parts[t].PixelCount() > largest) {
            qCDebug(lcPipeline) << "not kept: layer" << int(transition.Layer) << transition.From
                                << transition.To << "apart" << apart[t] << "pixels"
                                << parts[t].PixelCount();
            continue;
        }
        if (auto dependencies = FaceDependencies::Of(zones_, transition, next)) {
            patches_.Keep(transition, std::move(*dependencies), std::move(parts[t]));
        } else {
            qCDebug(lcPipeline) << "not kept: layer" << int(transition.Layer) << "under a text";
        }
    }
}

void FramePipeline::FollowLayout(const FrameModel& next) {
    const QString pattern = PatternOf(next);
    if (pattern != cellsPattern_) {
        cellsPattern_ = pattern;
        cells_ = FindTimeCells(surface_, geometry_, resources_, next);
        // Stored changes of characters belong to the cells they were found in.
        patches_.Clear();
    }
    // The line breaks keep name and date from running together: "ab" with "c" must differ from "a"
    // with "bc". The pattern is included because the zones are built from the cells.
    const QString zonesFor = pattern + u'\n' + next.NameText + u'\n' + next.DateText;
    if (zonesFor != zonesFor_) {
        zonesFor_ = zonesFor;
        const FaceTextBoxes boxes = TextBoxes(geometry_);
        const qreal ratio = surface_.Image().devicePixelRatio();
        TextScratch scratch(geometry_, ratio, resources_);
        const FaceBrush* brush = resources_.Tools.DateBrush.get();
        // A new name or date replaces the zones but leaves the stored patches, since Find checks
        // each one's dependencies against the coming frame.
        zones_ = FaceZones(geometry_, ratio, cells_,
                           scratch.Ink(next.NameText, boxes.Name, brush, next.SmallFontSize),
                           scratch.Ink(next.DateText, boxes.Date, brush, next.SmallFontSize));
    }
}

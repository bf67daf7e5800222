/*
 * Describes the difference between two frames as ring and time-character transitions, and works
 * out which pixels each may touch and which other layers it depends on. TransitionsBetween packs
 * layer states into integers and gives up when something else changed. FaceZones turns those
 * states into radii, degrees and boxes around the face centre. FaceDependencies::Of uses these to
 * find the layers that meet a change and notes their values in one frame; HoldFor later compares
 * the values with another frame. Both sides must use the same time cells, because a character
 * transition names its group by index.
 */
#include "face/frame_transitions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "face/button_sprite.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
// Added to the hour ring's degrees to carry its colour in the same integer. Degrees stop at 360,
// so dividing by this gives the colour and the remainder gives the sweep: 1200 is 200 degrees in
// the PM colour.
constexpr std::int32_t kPmColour = 1000;
// Focus ring: a 2-pixel stroke just outside the disc.
constexpr double kFocusWidth = 2;

// Rounds to whole degrees, so sweeps that round alike count as the same state and make no
// transition. Anything beyond a full turn is held at 360.
std::int32_t Degrees(float sweep) {
    return static_cast<std::int32_t>(std::lround(std::min(sweep, 360.0f)));
}

}  // namespace

std::int32_t RingState(const FrameModel& frame, FaceLayer ring) {
    switch (ring) {
        case FaceLayer::SecondRing:
            return Degrees(frame.SecondSweep);
        case FaceLayer::MinuteRing:
            return Degrees(frame.MinuteSweep);
        case FaceLayer::HourRing:
            return Degrees(frame.HourSweep) + (frame.HourPen == HourPenChoice::PM ? kPmColour : 0);
        default:
            return 0;
    }
}

// Packs the group's UTF-16 units into one integer, the first in the low 16 bits: "12" gives
// 0x00320031. There is room for two characters, so Count must not exceed 2. A position past the
// end of the text reads as 0.
std::int32_t FaceZones::GroupState(const TimeCells::Group& group, const QString& text) {
    std::int32_t state = 0;
    for (int i = 0; i < group.Count; ++i) {
        const qsizetype at = group.First + i;
        const std::int32_t c = at < text.size() ? text.at(at).unicode() : 0;
        state |= c << (16 * i);
    }
    return state;
}

std::optional<std::vector<FaceTransition>> TransitionsBetween(const FrameModel& shown,
                                                              const FrameModel& next,
                                                              const FaceZones::TimeCells& cells) {
    // A ring sweep or a character group can't express any of these changes, so the result is none.
    // The equal text lengths also let the loops below read both texts at the same position.
    if (shown.NameText != next.NameText || shown.DateText != next.DateText ||
        shown.TimeFontSize != next.TimeFontSize || shown.SmallFontSize != next.SmallFontSize ||
        shown.ButtonColumn != next.ButtonColumn || shown.ScaleShown != next.ScaleShown ||
        shown.FocusRingShown != next.FocusRingShown ||
        shown.TimeText.size() != next.TimeText.size()) {
        return std::nullopt;
    }
    std::vector<FaceTransition> transitions;
    for (const FaceLayer ring :
         {FaceLayer::SecondRing, FaceLayer::MinuteRing, FaceLayer::HourRing}) {
        const std::int32_t from = RingState(shown, ring);
        const std::int32_t to = RingState(next, ring);
        if (from != to) {
            transitions.push_back({ring, 0, from, to});
        }
    }
    // Counted to be compared with all differing characters at the end: a change outside the groups
    // has no transition of its own and must not go unnoticed.
    qsizetype covered = 0;  // characters that differ and lie in a group
    for (std::size_t g = 0; g < cells.Groups.size(); ++g) {
        const auto& group = cells.Groups[g];
        const std::int32_t from = FaceZones::GroupState(group, shown.TimeText);
        const std::int32_t to = FaceZones::GroupState(group, next.TimeText);
        if (from == to) {
            continue;
        }
        for (int i = 0; i < group.Count; ++i) {
            const qsizetype at = group.First + i;
            covered += at < next.TimeText.size() && shown.TimeText.at(at) != next.TimeText.at(at);
        }
        // The index is the group's place in `cells`, which InZone and BoxOf look up again, so a
        // transition means something only together with these cells.
        transitions.push_back({FaceLayer::TimeCharacter, static_cast<std::uint8_t>(g), from, to});
    }
    qsizetype differing = 0;
    for (qsizetype i = 0; i < next.TimeText.size(); ++i) {
        differing += shown.TimeText.at(i) != next.TimeText.at(i) ? 1 : 0;
    }
    // Some character changed that no group covers, such as a separator without a cell. The
    // transitions would leave its old pixels standing, so the whole list is dropped.
    if (differing != covered) {
        return std::nullopt;
    }
    // An empty list is a valid answer: nothing these states record has changed. It differs from
    // none, which means the change can't be told in transitions.
    return transitions;
}

FaceZones::FaceZones(const FaceGeometry& geometry, double devicePixelRatio, TimeCells cells,
                     Box name, Box date)
    : ratio_(devicePixelRatio > 0 ? devicePixelRatio : 1),
      centre_(geometry.FaceCenter),
      // Anti-aliasing reaches a pixel beyond an edge; a device pixel more at any scale.
      margin_(1.5 + 1.0 / (devicePixelRatio > 0 ? devicePixelRatio : 1)),
      side_(FaceSide(geometry)),
      name_(name),
      date_(date),
      cells_(std::move(cells)) {
    // The circles' widths are diameters. Each ring's outer radius is the next one's inner radius,
    // going hour, minute, second, and the focus ring begins where the second ring ends.
    const double b = geometry.ScaleCircleB.width / 2;
    const double c = geometry.ScaleCircleC.width / 2;
    const double d = geometry.ScaleCircleD.width / 2;
    const double a = geometry.ScaleCircleA.width / 2;
    hour_ = {b, c};
    minute_ = {c, d};
    second_ = {d, a};
    focus_ = {a, a + kFocusWidth};
    // Rounded outwards at fractional scales, down at the left and top and up at the bottom, so
    // that partly covered device pixels belong to the buttons.
    buttonLeft_ = static_cast<int>(std::floor((side_ - kButtonColumnWidth) * ratio_));
    buttonTop_ = static_cast<int>(std::floor(kFaceMargin * ratio_));
    buttonBottom_ = static_cast<int>(std::ceil((kFaceMargin + kButtonStripHeight) * ratio_));
}

// Distance from the face's centre, in face pixels, of a device pixel's centre. At ratio 2 the
// device pixels 0 and 1 land at -0.25 and 0.25, on either side of face pixel 0.
double FaceZones::RadiusOf(int x, int y) const {
    // The face's coordinates name pixel centres.
    const double fx = (x + 0.5) / ratio_ - 0.5 - centre_;
    const double fy = (y + 0.5) / ratio_ - 0.5 - centre_;
    return std::hypot(fx, fy);
}

// Degrees clockwise from twelve, the same measure as the sweeps. Straight up, atan2 gives -90 and
// the result is 0; straight left it gives 180 and the result is 270.
double FaceZones::AngleOf(int x, int y) const {
    const double fx = (x + 0.5) / ratio_ - 0.5 - centre_;
    const double fy = (y + 0.5) / ratio_ - 0.5 - centre_;
    // Screen angles turn clockwise from three o'clock; twelve is 270 of them.
    const double angle = std::atan2(fy, fx) * kDegreesPerRadian + 90.0;
    return angle < 0 ? angle + 360.0 : (angle >= 360.0 ? angle - 360.0 : angle);
}

const FaceZones::Annulus& FaceZones::RingAnnulus(FaceLayer ring) const {
    switch (ring) {
        case FaceLayer::SecondRing:
            return second_;
        case FaceLayer::MinuteRing:
            return minute_;
        case FaceLayer::FocusRing:
            return focus_;
        // The hour ring, but also any layer that is no ring, so ask IsRound first where the layer
        // may be a text, a character or the buttons.
        default:
            return hour_;
    }
}

// The margin as an angle, taken at the ring's inner edge, where a pixel spans the most degrees.
// With an inner radius of 52 and a margin of 2 it is 2 / 50 radians, about 2.3 degrees. The floor
// of 1 keeps the division finite for a tiny ring.
double FaceZones::AngleMargin(FaceLayer ring) const {
    const double inner = std::max(RingAnnulus(ring).Inner - margin_, 1.0);
    return margin_ / inner * kDegreesPerRadian;
}

bool FaceZones::InAnnulus(const Annulus& annulus, double radius, double margin) const {
    return radius >= annulus.Inner - margin && radius <= annulus.Outer + margin;
}

// Whether a device pixel lies where the transition may draw. With the margin, the zone takes in
// the anti-aliased edges; without it, a ring's zone is the bare sector, give or take half a device
// pixel in radius. A character's cell is the same either way, its right and bottom edges excluded.
bool FaceZones::InZone(const FaceTransition& transition, int x, int y, bool withMargin) const {
    if (transition.Layer == FaceLayer::TimeCharacter) {
        if (transition.Index >= cells_.Groups.size() || y < cells_.Top || y >= cells_.Bottom) {
            return false;
        }
        const auto& group = cells_.Groups[transition.Index];
        return x >= group.Left && x < group.Right;
    }
    const double margin = withMargin ? margin_ : 0.5 / ratio_;
    if (!InAnnulus(RingAnnulus(transition.Layer), RadiusOf(x, y), margin)) {
        return false;
    }
    // A new colour redraws all of the ring.
    if (transition.From / kPmColour != transition.To / kPmColour) {
        return true;
    }
    const std::int32_t from = transition.From % kPmColour;
    const std::int32_t to = transition.To % kPmColour;
    const double spread = withMargin ? AngleMargin(transition.Layer) : 0;
    // The margin can push these below 0 or above 360. From 354 to 360 with a spread of 2.3, high
    // is 362.3, and a pixel at 1 degree is inside because 361 is below that.
    const double low = std::min(from, to) - spread;
    const double high = std::max(from, to) + spread;
    const double angle = AngleOf(x, y);
    // Twelve o'clock is both 0 and 360: the cut there belongs to the sector ending at it.
    return (angle >= low && angle <= high) || angle + 360.0 <= high || angle - 360.0 >= low;
}

bool FaceZones::IsRound(FaceLayer layer) const {
    return layer == FaceLayer::SecondRing || layer == FaceLayer::MinuteRing ||
           layer == FaceLayer::HourRing || layer == FaceLayer::FocusRing;
}

// The widened ring, for asking what a change may touch; RingAnnulus gives the bare one.
FaceZones::Annulus FaceZones::AnnulusOf(FaceLayer layer) const {
    const Annulus& annulus = RingAnnulus(layer);
    return {annulus.Inner - margin_, annulus.Outer + margin_};
}

// Device pixels, right and bottom excluded. Character cells are returned as they were found, while
// the buttons and texts grow by the margin, rounded up: 3 pixels at ratio 1. A layer without a
// box, or an unknown group, gives an empty box, which meets nothing.
FaceZones::Box FaceZones::BoxOf(FaceLayer layer, int index) const {
    const int grow = static_cast<int>(std::ceil(margin_ * ratio_));
    switch (layer) {
        case FaceLayer::TimeCharacter:
            if (index >= 0 && static_cast<std::size_t>(index) < cells_.Groups.size()) {
                const auto& group = cells_.Groups[static_cast<std::size_t>(index)];
                return {group.Left, cells_.Top, group.Right, cells_.Bottom};
            }
            return {};
        case FaceLayer::Buttons:
            return {buttonLeft_ - grow, buttonTop_ - grow, static_cast<int>(side_ * ratio_) + grow,
                    buttonBottom_ + grow};
        case FaceLayer::Name:
            return {name_.Left - grow, name_.Top - grow, name_.Right + grow, name_.Bottom + grow};
        case FaceLayer::Date:
            return {date_.Left - grow, date_.Top - grow, date_.Right + grow, date_.Bottom + grow};
        default:
            return {};
    }
}

std::pair<double, double> FaceZones::RadiiOf(const Box& box) const {
    // In face pixels, from the centres of the box's outermost pixels.
    const double left = (box.Left + 0.5) / ratio_ - 0.5 - centre_;
    const double right = (box.Right - 0.5) / ratio_ - 0.5 - centre_;
    const double top = (box.Top + 0.5) / ratio_ - 0.5 - centre_;
    const double bottom = (box.Bottom - 0.5) / ratio_ - 0.5 - centre_;
    // The nearest distance along an axis is 0 when the box spans the centre on it. A box from 10
    // to 30 across and -5 to 5 down has radii from 10 to about 30.4.
    const double nearX = left > 0 ? left : (right < 0 ? -right : 0);
    const double nearY = top > 0 ? top : (bottom < 0 ? -bottom : 0);
    const double farX = std::max(std::fabs(left), std::fabs(right));
    const double farY = std::max(std::fabs(top), std::fabs(bottom));
    return {std::hypot(nearX, nearY), std::hypot(farX, farY)};
}

// The degrees the box takes as seen from the centre. The second value passes 360 when the box lies
// across twelve o'clock, so compare results with AnglesMeet.
std::pair<double, double> FaceZones::AnglesOf(const Box& box) const {
    const double c = (centre_ + 0.5) * ratio_;  // the centre in device coordinates
    if (box.Left <= c && c <= box.Right && box.Top <= c && c <= box.Bottom) {
        return {0, 360};
    }
    std::array<double, 4> angles{AngleOf(box.Left, box.Top), AngleOf(box.Right - 1, box.Top),
                                 AngleOf(box.Left, box.Bottom - 1),
                                 AngleOf(box.Right - 1, box.Bottom - 1)};
    std::sort(angles.begin(), angles.end());
    // The box lies to one side of the centre: its degrees are all but the widest gap.
    std::size_t widest = 3;
    // Starts with the gap that runs through twelve. Corners at 5, 10, 350 and 355 have a gap of 10
    // there but 340 between 10 and 350, so the result is 350 to 370.
    double gap = angles[0] + 360.0 - angles[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (angles[i + 1] - angles[i] > gap) {
            gap = angles[i + 1] - angles[i];
            widest = i;
        }
    }
    if (widest == 3) {
        return {angles[0], angles[3]};
    }
    return {angles[widest + 1], angles[widest] + 360.0};
}

namespace {

// Both ends are included, so ranges that only touch count as meeting. For the boxes below,
// touching edges share no pixel and don't count.
bool Overlap(std::pair<double, double> a, std::pair<double, double> b) {
    return a.first <= b.second && b.first <= a.second;
}

bool Overlap(const FaceZones::Box& a, const FaceZones::Box& b) {
    return !a.Empty() && !b.Empty() && a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom &&
           b.Top < a.Bottom;
}

// Whether degrees [low, high] (high may pass 360) meet [low2, high2].
bool AnglesMeet(std::pair<double, double> a, std::pair<double, double> b) {
    // Tries the second range a turn back and a turn ahead, as either may run past twelve: 350 to
    // 370 meets 5 to 8 only once that is moved to 365 to 368.
    for (const double shift : {-360.0, 0.0, 360.0}) {
        if (a.first <= b.second + shift && b.first + shift <= a.second) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<FaceDependencies> FaceDependencies::Of(const FaceZones& zones,
                                                     const FaceTransition& transition,
                                                     const FrameModel& frame) {
    // Where the change may draw: a ring's sector with its margins, or a character's cell.
    const bool round = transition.Layer != FaceLayer::TimeCharacter;
    std::pair<double, double> radii;
    std::pair<double, double> degrees{0, 360};
    FaceZones::Box box;
    if (round) {
        const FaceZones::Annulus annulus = zones.AnnulusOf(transition.Layer);
        radii = {annulus.Inner, annulus.Outer};
        // With a new colour the whole ring is redrawn, so the degrees stay at the full turn.
        if (transition.From / kPmColour == transition.To / kPmColour) {
            const double spread = zones.AngleMargin(transition.Layer);
            const std::int32_t from = transition.From % kPmColour;
            const std::int32_t to = transition.To % kPmColour;
            degrees = {std::min(from, to) - spread, std::max(from, to) + spread};
        }
    } else {
        box = zones.BoxOf(FaceLayer::TimeCharacter, transition.Index);
        radii = zones.RadiiOf(box);
        degrees = zones.AnglesOf(box);
    }
    // Compares outlines in radius and degrees, or as boxes when both are boxes. It may report a
    // meeting where no pixel is shared, which costs only a needless dependency. For rings the
    // radius alone decides; their degrees are narrowed down below.
    auto meets = [&](FaceLayer layer, int index) {
        if (zones.IsRound(layer)) {
            const FaceZones::Annulus other = zones.AnnulusOf(layer);
            return Overlap(radii, {other.Inner, other.Outer});
        }
        const FaceZones::Box other = zones.BoxOf(layer, index);
        if (other.Empty()) {
            return false;
        }
        if (!round) {
            return Overlap(box, other);
        }
        return Overlap(radii, zones.RadiiOf(other)) && AnglesMeet(degrees, zones.AnglesOf(other));
    };

    // ValueOf has no value for these texts, so a change that may reach them can't be tied to their
    // state and gets no dependencies at all.
    if (meets(FaceLayer::Name, 0) || meets(FaceLayer::Date, 0)) {
        return std::nullopt;
    }
    FaceDependencies result;
    for (const FaceLayer ring :
         {FaceLayer::SecondRing, FaceLayer::MinuteRing, FaceLayer::HourRing}) {
        // The transition's own ring is left out because its states are already in From and To.
        if (ring == transition.Layer || !meets(ring, 0)) {
            continue;
        }
        Dependency dependency{ring, 0, 0, {}, 0};
        const double spread = zones.AngleMargin(ring);
        const int low = static_cast<int>(std::floor(degrees.first - spread));
        const int high = static_cast<int>(std::floor(degrees.second + spread));
        // One bit for each degree the change may touch, wrapped into 0 to 359. From -5 to 10 this
        // sets 355 to 359 and 0 to 10, 16 bits; the second condition stops after one full turn.
        for (int a = low; a <= high && a < low + 360; ++a) {
            dependency.Angles.set(static_cast<std::size_t>((a % 360 + 360) % 360));
        }
        result.dependencies_.push_back(dependency);
    }
    for (const FaceLayer layer : {FaceLayer::FocusRing, FaceLayer::Buttons}) {
        if (meets(layer, 0)) {
            result.dependencies_.push_back({layer, 0, 0, {}, 0});
        }
    }
    const auto& groups = zones.Cells().Groups;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const bool own = !round && transition.Index == g;
        if (!own && meets(FaceLayer::TimeCharacter, static_cast<int>(g))) {
            // Keeps the characters' place in the text instead of the group's index, so that
            // ValueOf can read them from a frame without the zones.
            result.dependencies_.push_back({FaceLayer::TimeCharacter,
                                            static_cast<std::uint8_t>(groups[g].First),
                                            static_cast<std::uint8_t>(groups[g].Count),
                                            {},
                                            0});
        }
    }
    // Records the values of the frame given here; HoldFor measures other frames against them.
    for (Dependency& dependency : result.dependencies_) {
        dependency.Value = ValueOf(dependency, frame);
    }
    return result;
}

std::int32_t FaceDependencies::ValueOf(const Dependency& dependency, const FrameModel& frame) {
    switch (dependency.Layer) {
        case FaceLayer::SecondRing:
        case FaceLayer::MinuteRing:
        case FaceLayer::HourRing: {
            // What of the ring shows on those pixels: how many of their degrees it
            // covers, and whether it is whole (no cut at twelve), with its colour.
            const std::int32_t state = RingState(frame, dependency.Layer);
            const std::int32_t sweep = state % kPmColour;
            if (sweep >= 360) {
                // Below zero, -1 or -2 by colour, so a whole ring never equals a count of degrees.
                return -1 - state / kPmColour;
            }
            // Degrees below the sweep, counted by shifting the others out.
            const auto covered = static_cast<std::int32_t>(
                (dependency.Angles << static_cast<std::size_t>(360 - std::max(sweep, 0))).count());
            return covered + (state / kPmColour) * kPmColour;
        }
        case FaceLayer::TimeCharacter:
            // GroupState reads only the position and the count, so the columns can be left at 0.
            return FaceZones::GroupState({dependency.Index, dependency.Count, 0, 0},
                                         frame.TimeText);
        case FaceLayer::FocusRing:
            return frame.FocusRingShown ? 1 : 0;
        case FaceLayer::Buttons:
            return frame.ButtonColumn;
        case FaceLayer::Name:
        case FaceLayer::Date:
            break;
    }
    return 0;
}

// True when each recorded layer looks the same in `frame` as it did in the frame given to Of, and
// also when nothing was recorded. The transition's own From and To are not checked here.
bool FaceDependencies::HoldFor(const FrameModel& frame) const {
    return std::all_of(dependencies_.begin(), dependencies_.end(),
                       [&](const Dependency& d) { return ValueOf(d, frame) == d.Value; });
}

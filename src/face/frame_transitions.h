#pragma once

#include <QString>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "face/face_frame.h"
#include "face/face_geometry.h"

// The parts of the face that change from one frame to the next, each on its own
// pixels: the three rings, and each character of the time text whose glyph
// changes (digits, and the A or P of the 12-hour format). Everything else on the
// face (disc, scale, date, name, focus ring, buttons) stays as the settings and
// the rare events that change it left it.
enum class FaceLayer : std::uint8_t {
    SecondRing,
    MinuteRing,
    HourRing,
    TimeCharacter,
    FocusRing,
    Buttons,
    Name,
    Date,
};

// One layer going from one state to another: a ring's sweep in whole degrees
// (with the hour ring's colour), a time character's glyph (or two characters'
// whose glyphs touch, one in each half).
struct FaceTransition {
    FaceLayer Layer = FaceLayer::SecondRing;
    std::uint8_t Index = 0;  // the character's place in the time text, or its group's
    std::int32_t From = 0;
    std::int32_t To = 0;
    friend bool operator==(const FaceTransition&, const FaceTransition&) = default;
};

// A ring's state as one number: its sweep in whole degrees, 360 when full; the
// hour ring's PM colour adds 1000.
std::int32_t RingState(const FrameModel& frame, FaceLayer ring);

// Where on the surface each layer lies, in the surface's own (device) pixels, with
// a margin for anti-aliasing; made once per settings change and time-text pattern.
class FaceZones {
  public:
    // The columns the changing characters of the time text take, found by
    // drawing: one group per character, or per two characters whose glyphs meet;
    // with the rows of all of them (device pixels).
    struct TimeCells {
        struct Group {
            int First = 0;  // place of its first character in the time text
            int Count = 1;  // 1 or 2
            int Left = 0;
            int Right = 0;  // one past its last column
        };
        std::vector<Group> Groups;
        int Top = 0;
        int Bottom = 0;
    };
    // The group's characters of `text` as one number (a character in each half).
    static std::int32_t GroupState(const TimeCells::Group& group, const QString& text);

    // Rectangles in device pixels, [Left, Right) x [Top, Bottom).
    struct Box {
        int Left = 0;
        int Top = 0;
        int Right = 0;
        int Bottom = 0;
        bool Empty() const { return Right <= Left || Bottom <= Top; }
    };

    FaceZones() = default;
    // `name` and `date` are where those texts' lines lie (device pixels).
    FaceZones(const FaceGeometry& geometry, double devicePixelRatio, TimeCells cells, Box name,
              Box date);

    // Whether pixel (x, y) may be drawn by the transition, with the margin, and
    // without it (its own pixels, for telling neighbours apart).
    bool InZone(const FaceTransition& transition, int x, int y, bool withMargin) const;

    // The angle of a pixel from twelve o'clock, clockwise, in degrees 0 to 360.
    double AngleOf(int x, int y) const;

    const TimeCells& Cells() const { return cells_; }
    bool HasTimeCells() const { return !cells_.Groups.empty(); }

    // Where a layer may draw in any of its states, with the margin: a ring (or the
    // focus ring) as radii from the centre, in face pixels, the rest as a box.
    struct Annulus {
        double Inner = 0;
        double Outer = 0;
    };
    bool IsRound(FaceLayer layer) const;
    Annulus AnnulusOf(FaceLayer layer) const;  // margin included
    Box BoxOf(FaceLayer layer, int index) const;
    // Nearest and farthest face-pixel distance of a box from the centre, and the
    // degrees it takes seen from there (all 360 when it holds the centre).
    std::pair<double, double> RadiiOf(const Box& box) const;
    std::pair<double, double> AnglesOf(const Box& box) const;
    // The margin, in degrees, of a ring's anti-aliasing at its inner edge.
    double AngleMargin(FaceLayer ring) const;

  private:
    double RadiusOf(int x, int y) const;
    bool InAnnulus(const Annulus& annulus, double radius, double margin) const;
    const Annulus& RingAnnulus(FaceLayer ring) const;

    double ratio_ = 1;
    double centre_ = 0;
    double margin_ = 2;  // face pixels
    Annulus second_;
    Annulus minute_;
    Annulus hour_;
    Annulus focus_;
    int side_ = 0;
    // In device pixels.
    int buttonLeft_ = 0;
    int buttonTop_ = 0;
    int buttonBottom_ = 0;
    Box name_;
    Box date_;
    TimeCells cells_;
};

// What turns the face from `shown` into `next`, or nothing when something else
// than the rings and the time text's glyphs changes (texts or sizes, the time
// text's length or its separators, buttons, scale, focus ring): such a frame is
// drawn in full. The time text changes by the groups of `cells`; a character
// outside them is no transition either.
std::optional<std::vector<FaceTransition>> TransitionsBetween(const FrameModel& shown,
                                                              const FrameModel& next,
                                                              const FaceZones::TimeCells& cells);

// What the pixels of one change depend on besides the layer that changes: for
// each other layer whose zone they lie in, the part of its state that shows there.
// A stored change is valid again wherever these read the same.
class FaceDependencies {
  public:
    // For a change of `transition` as `frame` shows it, from where that change may
    // draw; nothing when that lies under the date or the name, which a stored
    // change cannot follow.
    static std::optional<FaceDependencies> Of(const FaceZones& zones,
                                              const FaceTransition& transition,
                                              const FrameModel& frame);

    bool HoldFor(const FrameModel& frame) const;

  private:
    struct Dependency {
        FaceLayer Layer;
        std::uint8_t Index = 0;   // a time character's group: its first place
        std::uint8_t Count = 0;   // and its characters
        std::bitset<360> Angles;  // for a ring: the whole degrees its pixels take
        std::int32_t Value = 0;
    };
    static std::int32_t ValueOf(const Dependency& dependency, const FrameModel& frame);

    std::vector<Dependency> dependencies_;
};

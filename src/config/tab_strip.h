#pragma once

#include <array>
#include <cstdint>

// The tab strip's pieces and rules, without a screen. Coordinates are pixels
// inside the control, (0, 0) at its top left; W and H its inner size. Every step
// that addresses a tab outside 0 to 3 is skipped, so a TabCount above 3 lays out
// the four tabs there are and a TabSelect outside them draws no tab as selected.
struct TabRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Contains(int x, int y) const {
        return x >= Left && x < Left + Width && y >= Top && y < Top + Height;
    }
    friend bool operator==(const TabRect&, const TabRect&) = default;
};

struct TabPiece {
    TabRect Rect;
    bool Selected = false;  // body: window colour; caption: bold
};

inline constexpr int kTabPieces = 4;
inline constexpr int kTabPitch = 81;

class TabStrip {
  public:
    TabStrip();

    std::int16_t TabCount() const { return tabCount_; }
    void SetTabCount(std::int16_t value);
    std::int16_t TabSelect() const { return tabSelect_; }
    // Draws the new selection; never reports a press.
    void SetTabSelect(std::int16_t value);

    std::int16_t ShownTab() const { return shownTab_; }
    std::int16_t HotTab() const { return hotTab_; }
    // Whether the pointer poll (Timer1) runs: from creation until the pointer is
    // found away, and again while the hover bar shows.
    bool Polling() const { return polling_; }

    void Resize(int width, int height);
    // When the control becomes visible.
    void Shown();
    // What lies under a point: the caption index, or -1 for the control's own
    // surface (background, bodies, frame).
    int CaptionAt(int x, int y) const;
    void MouseMove(int x, int y);
    // Any mouse button. True when the host is to be told (MouseDown) about the
    // press: a caption of a tab other than the one drawn as selected.
    bool MousePress(int x, int y);
    // One tick of the pointer poll, the pointer in client coordinates.
    void PollPointer(int x, int y);

    void ShowSelection(int i);
    void ShowHover(int i);
    void HideHover();

    // The pieces, for drawing.
    std::array<TabPiece, kTabPieces> Bodies;
    std::array<TabPiece, kTabPieces> Captions;
    TabRect Frame;  // PicTab
    TabRect Fix;    // PicFix, the joint strip
    bool FixVisible = false;
    TabRect SelectionBar;  // ImgTabSel
    TabRect HoverBar;      // ImgTabMove
    bool HoverBarVisible = false;
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    void Layout();
    void DrawSelected(int i);

    std::int16_t tabCount_ = 0;
    std::int16_t tabSelect_ = 0;
    std::int16_t shownTab_ = -1;
    std::int16_t hotTab_ = -1;
    bool polling_ = true;
    int width_ = 0;
    int height_ = 0;
};

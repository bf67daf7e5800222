/*
 * Computes where each piece of the tab strip lies and which tab is selected or hovered, without
 * drawing anything. A new count or size lays all pieces out afresh, while a new selection only
 * restores the old tab and raises the new one. Mouse moves and presses are first turned into a
 * caption index, and the poll flag tells the owner when to keep calling PollPointer.
 */
#include "config/tab_strip.h"

namespace {

bool IsPiece(int i) {
    return i >= 0 && i < kTabPieces;
}

TabRect PlainBody(int i) {
    return {kTabPitch * i + 2, 2, 80, 27};
}

TabRect PlainCaption(int i) {
    return {kTabPitch * i + 2, 6, 80, 20};
}

}  // namespace

TabStrip::TabStrip() {
    SelectionBar = {1, 0, 84, 4};
    HoverBar = {2, 2, 80, 3};
    Fix = {3, 22, 82, 2};
}

void TabStrip::SetTabCount(std::int16_t value) {
    tabCount_ = value;
    Layout();
}

void TabStrip::SetTabSelect(std::int16_t value) {
    if (value == tabSelect_) {
        return;
    }
    tabSelect_ = value;
    ShowSelection(value);
}

void TabStrip::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    Layout();
}

// Puts the tabs back to their plain places, then raises the selected one again. The loop includes
// tabCount_ itself because that is the last index: 3 lays out tabs 0 to 3.
void TabStrip::Layout() {
    Fix.Left = 3;
    Fix.Top = 22;
    Frame = {0, 22, width_ - 1, height_ - 23};
    for (int i = 0; i <= tabCount_ && IsPiece(i); ++i) {
        Captions[i] = {PlainCaption(i), false};
        Bodies[i] = {PlainBody(i), false};
    }
    SelectionBar.Left = 1;
    SelectionBar.Top = 0;
    HoverBar.Top = 2;
    DrawSelected(tabSelect_);
}

void TabStrip::DrawSelected(int i) {
    if (IsPiece(i)) {
        Bodies[i] = {{kTabPitch * i, 0, 84, 27}, true};
    }
    SelectionBar.Left = kTabPitch * i;
    if (IsPiece(i)) {
        Captions[i].Rect.Top = 5;
        Captions[i].Selected = true;
    }
    // For tab 2 the body spans x 162 to 245 and this strip 163 to 244, one pixel inside each side
    // border. Its rows 22 and 23 cover the frame's top edge at 22.
    Fix.Left = kTabPitch * i + 1;
    FixVisible = true;
}

void TabStrip::Shown() {
    ShowSelection(tabSelect_);
}

void TabStrip::ShowSelection(int i) {
    HoverBarVisible = false;
    // The hover bar is hidden even when the tab is already shown; only the redrawing is skipped.
    if (shownTab_ == i) {
        return;
    }
    if (shownTab_ >= 0) {
        const int o = shownTab_;
        FixVisible = false;
        if (IsPiece(o)) {
            Captions[o].Rect.Top = 6;
            Captions[o].Selected = false;
            Bodies[o] = {PlainBody(o), false};
        }
    }
    DrawSelected(i);
    shownTab_ = static_cast<std::int16_t>(i);
}

void TabStrip::ShowHover(int i) {
    if (i == shownTab_) {
        HoverBarVisible = false;
        polling_ = false;
    } else {
        polling_ = true;
        HoverBar.Left = kTabPitch * i + 2;
        HoverBarVisible = true;
    }
    // Recorded for the selected tab too, so that further moves over the same caption do not come
    // back here.
    hotTab_ = static_cast<std::int16_t>(i);
}

void TabStrip::HideHover() {
    HoverBarVisible = false;
    hotTab_ = -1;
    polling_ = false;
}

int TabStrip::CaptionAt(int x, int y) const {
    // The frame and the joint strip lie above the captions.
    if (Frame.Contains(x, y) || (FixVisible && Fix.Contains(x, y))) {
        return -1;
    }
    for (int i = 0; i <= tabCount_ && IsPiece(i); ++i) {
        if (Captions[i].Rect.Contains(x, y)) {
            return i;
        }
    }
    return -1;
}

void TabStrip::MouseMove(int x, int y) {
    const int i = CaptionAt(x, y);
    if (i < 0) {
        HideHover();
    } else if (hotTab_ != i) {
        ShowHover(i);
    }
}

bool TabStrip::MousePress(int x, int y) {
    const int i = CaptionAt(x, y);
    if (i < 0 || i == shownTab_) {
        return false;
    }
    ShowSelection(i);
    tabSelect_ = static_cast<std::int16_t>(i);
    return true;
}

void TabStrip::PollPointer(int x, int y) {
    // Both limits are inclusive: a pointer at y 30 is still in the band, at 31 it is away and the
    // poll ends.
    if (x < 0 || x > width_ || y < 0 || y > 30) {
        HideHover();
    }
}

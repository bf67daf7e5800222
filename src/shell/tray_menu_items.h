#pragma once

#include <QString>
#include <array>

// What a line of the clock's pop-up menu does.
enum class TrayCommand { Config, About, WebSite, Separator, Exit };

struct TrayMenuItem {
    QString Caption;  // "&" marks the item's key; "-" is the separator line
    TrayCommand Command;
};

// The pop-up menu's lines, top to bottom.
std::array<TrayMenuItem, 5> TrayMenuItems();

#pragma once

#include <array>

#include "config/config_pages.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The appearance page's controls, made inside its page.
struct AppearancePage {
    std::array<QLineEdit*, kSizeBoxCount> SizeBoxes{};
    std::array<QLineEdit*, kColorBoxCount> ColorBoxes{};
    std::array<QPushButton*, kColorBoxCount> CmdColor{};
    QComboBox* CombTheme = nullptr;
    QPushButton* CmdReset = nullptr;  // CmdReset (0), "Restore Default Settings"
};

AppearancePage BuildAppearancePage(QWidget& page);

#pragma once

class QComboBox;
class QPushButton;
class QWidget;

// The general page's controls, made inside its page.
struct GeneralPage {
    QComboBox* CombOnTop = nullptr;
    QComboBox* CombDisplayScale = nullptr;
    QComboBox* CombAutorun = nullptr;
    QComboBox* CombTimeFormat = nullptr;
    QComboBox* CombDST = nullptr;
    QComboBox* CombDateFormat = nullptr;
    QComboBox* CombTimeZone0 = nullptr;
    QPushButton* CmdReset = nullptr;  // CmdReset (1), "恢复默认设置"
};

GeneralPage BuildGeneralPage(QWidget& page);

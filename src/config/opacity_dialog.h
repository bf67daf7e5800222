#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;
class QScrollBar;

// Asks for the alpha of a colour just chosen. Starts from ChosenAlpha and writes
// it back only on "确定"; the close box leaves it as it was.
class OpacityDialog : public QDialog {
    Q_OBJECT
  public:
    OpacityDialog(std::uint8_t& ChosenAlpha, bool topmost, QWidget* owner = nullptr);

    QLabel* LabValue = nullptr;
    QScrollBar* HSValue = nullptr;
    QPushButton* CmdOK = nullptr;

  private:
    void ShowValue(int value);

    std::uint8_t& chosenAlpha_;
};

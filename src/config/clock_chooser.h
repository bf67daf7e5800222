#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
struct ClockCatalogue;

// The clock chooser: shown at start-up when no name was given and the catalogue
// holds more than "Default". It cannot be cancelled: however it closes, the
// clock selected then is the one that starts.
class ClockChooser : public QDialog {
  public:
    explicit ClockChooser(const ClockCatalogue& catalogue, QWidget* parent = nullptr);

    // The name of the catalogue entry at the selected position, through TrimAtNull.
    QString ChosenName() const;

    QLabel* Label1 = nullptr;
    QComboBox* CombClocks = nullptr;
    QPushButton* Cmd = nullptr;

  private:
    const ClockCatalogue& catalogue_;
};

// Shows the chooser modally, centred on the screen, and returns the chosen name.
QString ChooseClock(const ClockCatalogue& catalogue);

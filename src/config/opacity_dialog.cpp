#include "config/opacity_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "config/centre_dialog.h"
#include "config/config_texts.h"
#include "config/dialog_font.h"

namespace {

constexpr int kTrackStep = 32;

// A scroll bar's wheel and Up/Down keys, with Left and Right moving the thumb the
// way they point: Qt's scroll bar inverts its keys along with its wheel, which
// turns them around on a horizontal bar.
class AlphaScrollBar : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
            QScrollBar::keyPressEvent(event);
            return;
        }
        const bool towardsMaximum = (event->key() == Qt::Key_Right) != isRightToLeft();
        triggerAction(towardsMaximum ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
    }
};

}  // namespace

OpacityDialog::OpacityDialog(std::uint8_t& ChosenAlpha, bool topmost, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      chosenAlpha_(ChosenAlpha) {
    setWindowTitle(ConfigTexts::ToQString(ConfigTexts::kAlphaCaption));
    setFont(DialogFont());
    setFixedSize(304, 140);
    if (topmost) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }

    LabValue = new QLabel(this);
    LabValue->setGeometry(13, 21, 271, 15);
    HSValue = new AlphaScrollBar(Qt::Horizontal, this);
    HSValue->setGeometry(23, 46, 258, 15);
    HSValue->setRange(0, 255);
    HSValue->setSingleStep(1);
    HSValue->setPageStep(kTrackStep);
    HSValue->setFocusPolicy(Qt::StrongFocus);
    auto* clear = new QLabel(ConfigTexts::ToQString(ConfigTexts::kAlphaClear), this);
    clear->move(14, 73);
    auto* opaque = new QLabel(ConfigTexts::ToQString(ConfigTexts::kAlphaOpaque), this);
    opaque->move(255, 73);
    CmdOK = new QPushButton(ConfigTexts::ToQString(ConfigTexts::kOk), this);
    CmdOK->setGeometry(107, 105, 90, 23);
    CmdOK->setDefault(true);

    HSValue->setValue(ChosenAlpha);
    ShowValue(ChosenAlpha);
    // Only a drag of the thumb shows the new value; arrows, track and keys move
    // the bar without a new text.
    connect(HSValue, &QScrollBar::sliderMoved, this, &OpacityDialog::ShowValue);
    connect(CmdOK, &QPushButton::clicked, this, [this] {
        chosenAlpha_ = static_cast<std::uint8_t>(HSValue->value());
        accept();
    });
    CentreDialog(*this, owner);
}

void OpacityDialog::ShowValue(int value) {
    LabValue->setText(ConfigTexts::ToQString(ConfigTexts::kAlphaValuePrefix) +
                      QString::number(value));
}

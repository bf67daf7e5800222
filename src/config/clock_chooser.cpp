#include "config/clock_chooser.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "common/trim_at_null.h"
#include "settings/clock_catalogue.h"

namespace {

// Places and sizes in twips, 15 to a pixel.
constexpr int Px(int twips) {
    return twips / 15;
}

}  // namespace

ClockChooser::ClockChooser(const ClockCatalogue& catalogue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      catalogue_(catalogue) {
    setWindowTitle(QStringLiteral("选择时钟"));
    setFixedSize(Px(4650), Px(1740));

    Label1 = new QLabel(QStringLiteral("选择一个你想要运行的时钟："), this);
    Label1->move(Px(300), Px(300));
    Label1->adjustSize();

    CombClocks = new QComboBox(this);
    CombClocks->setEditable(false);
    CombClocks->setFont(QFont(QStringLiteral("Arial"), 9));
    CombClocks->setGeometry(Px(300), Px(600), Px(4050), Px(345));
    for (std::int32_t k = 0; k < catalogue.CatalogueCount; ++k) {
        CombClocks->addItem(catalogue.Entries[k].Name, k);
    }
    CombClocks->setCurrentIndex(0);

    Cmd = new QPushButton(QStringLiteral("确定"), this);
    Cmd->setGeometry(Px(1680), Px(1200), Px(1350), Px(345));
    Cmd->setDefault(true);
    connect(Cmd, &QPushButton::clicked, this, &QDialog::accept);
}

QString ClockChooser::ChosenName() const {
    const int index = CombClocks->currentData().toInt();
    if (index < 0 || index >= catalogue_.CatalogueCount) {
        return TrimAtNull(catalogue_.Entries[0].Name);
    }
    return TrimAtNull(catalogue_.Entries[index].Name);
}

QString ChooseClock(const ClockCatalogue& catalogue) {
    ClockChooser dialog(catalogue);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
    dialog.exec();
    return dialog.ChosenName();
}

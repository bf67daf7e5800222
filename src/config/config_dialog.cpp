/*
 * Shows the pages held by the rules as Qt controls and carries the user's edits back. The
 * constructor only builds and connects the controls; Load or FillConfig brings in the values. An
 * edit goes by signal straight into rules_.Pages, while a button or theme choice calls a rule that
 * may change Pages, after which ShowPages copies them to the controls. That copy runs with the
 * controls' signals blocked, so it does not come back as an edit.
 */
#include "config/config_dialog.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "config/alarm_page.h"
#include "config/centre_dialog.h"
#include "config/clock_manager_page.h"
#include "config/config_dialog_host.h"
#include "config/config_texts.h"
#include "config/dialog_font.h"
#include "config/pick_color.h"
#include "config/xp_tab.h"
#include "settings/clock_settings.h"

namespace {

constexpr int kClientWidth = 402;
constexpr int kClientHeight = 512;
// The highest page position, one less than kConfigPageCount.
constexpr std::int16_t kLastTab = 3;

void ShowSelection(QComboBox* list, int index) {
    // Without the block, showing the theme would emit currentIndexChanged and run SelectTheme and
    // ShowPages again.
    const QSignalBlocker quiet(list);
    // A position past the end clears the selection: 3 in a list of three items becomes -1.
    list->setCurrentIndex(index < list->count() ? index : -1);
}

void ShowText(QLineEdit* box, const QString& text) {
    // Setting the same text again would move the cursor to the end and drop the undo history.
    if (box->text() != text) {
        const QSignalBlocker quiet(box);
        box->setText(text);
    }
}

}  // namespace

ConfigDialog::ConfigDialog(std::unique_ptr<ConfigDialogHost> host, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      host_(std::move(host)),
      rules_(*host_) {
    setWindowTitle(ConfigTexts::ToQString(ConfigTexts::kCaption));
    setFont(DialogFont());
    setFixedSize(kClientWidth, kClientHeight);
    setModal(false);
    // The frame comes first: the page builders put their controls into the containers it makes,
    // and the connections need those controls.
    BuildFrame();
    General = BuildGeneralPage(*pages_[kPageGeneral]);
    Appearance = BuildAppearancePage(*pages_[kPageAppearance]);
    ConnectGeneral();
    ConnectAppearance();
}

ConfigDialog::~ConfigDialog() {
    // The boxes lose the focus as they go; the rules they would ask are gone by then.
    for (QLineEdit* box : Appearance.SizeBoxes) {
        box->removeEventFilter(this);
    }
}

void ConfigDialog::BuildFrame() {
    tabs_ = new XPTab(this);
    tabs_->setGeometry(8, 10, 385, 465);
    tabs_->SetTabCount(kLastTab);
    connect(tabs_, &XPTab::MouseDown, this, [this](qint16 index) { ShowPage(index); });
    for (int i = 0; i < kConfigPageCount; ++i) {
        auto* page = new QWidget(this);
        // The pages are siblings of the tab strip, not its children, and lie within its rectangle:
        // 20 to 380 across inside 8 to 393.
        page->setGeometry(20, 42, 360, 420);
        QPalette white = page->palette();
        white.setColor(QPalette::Window, Qt::white);
        page->setPalette(white);
        // A plain child widget does not paint its palette's window colour unless this is set.
        page->setAutoFillBackground(true);
        pages_[static_cast<std::size_t>(i)] = page;
    }
    const auto button = [this](ConfigTexts::Text text, int left) {
        auto* b = new QPushButton(ConfigTexts::ToQString(text), this);
        b->setGeometry(left, 480, 100, 23);
        // Push buttons in a QDialog are auto-default, so Enter in an edit box could otherwise
        // click one of these.
        b->setAutoDefault(false);
        return b;
    };
    CmdAbout = button(ConfigTexts::kAbout, 32);
    CmdApply = button(ConfigTexts::kApply, 152);
    CmdOK = button(ConfigTexts::kOk, 272);
    connect(CmdAbout, &QPushButton::clicked, this, &ConfigDialog::AboutRequested);
    connect(CmdApply, &QPushButton::clicked, this, &ConfigDialog::ApplyConfig);
    connect(CmdOK, &QPushButton::clicked, this, [this] {
        ApplyConfig();
        close();
    });
}

// One table serves both directions: ConnectGeneral writes each selection into its field and
// ShowPages reads it back. It copies the control pointers, so General must be built before the
// call.
std::array<ConfigDialog::ListField, 7> ConfigDialog::GeneralLists() const {
    return {{{General.CombOnTop, &ConfigPages::CombOnTop},
             {General.CombDisplayScale, &ConfigPages::CombDisplayScale},
             {General.CombAutorun, &ConfigPages::CombAutorun},
             {General.CombTimeFormat, &ConfigPages::CombTimeFormat},
             {General.CombDST, &ConfigPages::CombDST},
             {General.CombDateFormat, &ConfigPages::CombDateFormat},
             {General.CombTimeZone0, &ConfigPages::CombTimeZone0}}};
}

void ConfigDialog::ConnectGeneral() {
    for (const auto& [list, field] : GeneralLists()) {
        // The member pointer is captured by value because the lambda outlives the loop.
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, field = field](int i) { rules_.Pages.*field = i; });
    }
    connect(General.CmdReset, &QPushButton::clicked, this, [this] {
        rules_.RestoreGeneralDefaults();
        ShowFilledPages();
    });
}

void ConfigDialog::ConnectAppearance() {
    for (int i = 0; i < kSizeBoxCount; ++i) {
        QLineEdit* box = Appearance.SizeBoxes[i];
        box->installEventFilter(this);
        // The text is stored as typed, even half finished; the range check waits until the box
        // loses the focus.
        connect(box, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { rules_.Pages.SizeText[i] = text; });
    }
    for (int i = 0; i < kColorBoxCount; ++i) {
        connect(Appearance.ColorBoxes[i], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { rules_.Pages.ColorText[i] = text; });
        connect(Appearance.CmdColor[i], &QPushButton::clicked, this,
                [this, i] { PickColorFor(static_cast<ColorBox>(i)); });
    }
    // Every selection is a theme selection, by code or by the user, also of the
    // item already shown.
    const auto selectTheme = [this](int i) {
        rules_.SelectTheme(i);
        ShowPages();
    };
    connect(Appearance.CombTheme, &QComboBox::currentIndexChanged, this, selectTheme);
    // Picking the item already shown emits only activated. Picking another emits both signals, so
    // SelectTheme then runs twice with the same position.
    connect(Appearance.CombTheme, &QComboBox::activated, this, selectTheme);
    connect(Appearance.CmdReset, &QPushButton::clicked, this, [this] {
        rules_.RestoreAppearanceDefaults();
        ShowFilledPages();
    });
}

void ConfigDialog::Load() {
    if (host_->Settings().AlwaysOnTop == 1) {
        // Changing a window flag hides a visible window, so Load belongs before the dialog is
        // shown.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    FillConfig();
    CentreDialog(*this, parentWidget());
}

void ConfigDialog::FillConfig() {
    rules_.FillConfig();
    ShowFilledPages();
}

void ConfigDialog::ShowFilledPages() {
    // The zones must be in the list before ShowPages selects one; in an empty list ShowSelection
    // would turn every position into -1.
    FillZoneList();
    ShowPages();
    FillHostedPages();
}

void ConfigDialog::FillZoneList() {
    QComboBox* list = General.CombTimeZone0;
    // Clearing the list and adding its first item both change the current index, which would
    // overwrite the chosen zone in Pages.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const TimeZoneEntry& zone : host_->ZoneTable()) {
        list->addItem(zone.Name);
    }
}

void ConfigDialog::FillHostedPages() {
    // Every fill selects the clock's zone and shows a fresh catalogue, and sets the
    // alarm lists to their first items with the table as it is now.
    if (clockManager_ == nullptr) {
        clockManager_ =
            new ClockManagerPage(host_->MakeClockManagerHost(), *pages_[kPageClockManager]);
        // A child made after its parent became visible stays hidden until it is shown.
        clockManager_->show();
    }
    clockManager_->Fill(host_->ZoneTable(), host_->TimeZoneIndex());
    if (alarms_ == nullptr) {
        alarms_ = new AlarmPage(host_->MakeAlarmPageHost(), *pages_[kPageAlarms]);
        alarms_->show();
    }
    alarms_->Fill();
}

void ConfigDialog::ApplyConfig() {
    rules_.ApplyConfig();
    ShowPages();
}

void ConfigDialog::ShowPage(int i) {
    // A position outside 0 to 3 leaves the page in front as it is.
    if (i < 0 || i >= kConfigPageCount) {
        return;
    }
    // Remembered because ShowPages ends by showing this page again, so a refresh does not move the
    // user elsewhere.
    rules_.Pages.PageInFront = i;
    for (int k = 0; k < kConfigPageCount; ++k) {
        pages_[static_cast<std::size_t>(k)]->setVisible(k == i);
    }
    pages_[static_cast<std::size_t>(i)]->raise();
}

void ConfigDialog::ShowPages() {
    const ConfigPages& p = rules_.Pages;
    for (const auto& [list, field] : GeneralLists()) {
        ShowSelection(list, p.*field);
    }
    for (int i = 0; i < kSizeBoxCount; ++i) {
        ShowText(Appearance.SizeBoxes[i], p.SizeText[i]);
    }
    for (int i = 0; i < kColorBoxCount; ++i) {
        QLineEdit* box = Appearance.ColorBoxes[i];
        ShowText(box, p.ColorText[i]);
        QPalette colors = box->palette();
        // Base is the colour a line edit paints behind its text.
        colors.setColor(QPalette::Base, FromDialogColor(p.ColorBack[i]));
        box->setPalette(colors);
    }
    ShowSelection(Appearance.CombTheme, p.CombTheme);
    ShowPage(p.PageInFront);
}

void ConfigDialog::PickColorFor(ColorBox box) {
    const std::int32_t start = rules_.PickStartColor(box);
    const std::int32_t chosen = PickColor(this, start, rules_.PickCurrentValue(box), rules_,
                                          host_->Settings().AlwaysOnTop == 1);
    // -1 means no colour was chosen. It cannot be mistaken for one, since a dialog colour has a
    // zero top byte and is never negative.
    if (chosen == -1) {
        return;
    }
    rules_.TakePickedColor(box, chosen);
    ShowPages();
}

// The position returned doubles as the SizeBox value that eventFilter passes to CheckSizeBox; -1
// stands for any other object.
int ConfigDialog::SizeBoxOf(QObject* watched) const {
    for (int i = 0; i < kSizeBoxCount; ++i) {
        if (watched == Appearance.SizeBoxes[i]) {
            return i;
        }
    }
    return -1;
}

bool ConfigDialog::eventFilter(QObject* watched, QEvent* event) {
    const int box = SizeBoxOf(watched);
    if (box < 0) {
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // One refused character drops the whole key press. Keys without text, such as the arrows,
        // skip the loop and reach the box.
        for (const char32_t code : text.toUcs4()) {
            if (!ConfigRules::AcceptsSizeKey(code)) {
                return true;  // dropped
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        rules_.CheckSizeBox(static_cast<SizeBox>(box));
        // The check may have replaced the text in Pages, so the box is refreshed. The event still
        // goes on, because the line edit must handle its own loss of focus.
        ShowPages();
    }
    return QDialog::eventFilter(watched, event);
}

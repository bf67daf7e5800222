#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <utility>

#include "config/appearance_page.h"
#include "config/config_rules.h"
#include "config/general_page.h"

class AlarmPage;
class ClockManagerPage;
class ConfigDialogHost;
class QComboBox;
class QPushButton;
class XPTab;

// The clock's settings dialog: the tab strip, four pages and the buttons "关于",
// "应用" and "确定". Modeless; its close box closes it without applying. The
// widgets show ConfigRules' pages and hand every action to it.
class ConfigDialog : public QDialog {
    Q_OBJECT
  public:
    ConfigDialog(std::unique_ptr<ConfigDialogHost> host, QWidget* owner = nullptr);
    ~ConfigDialog() override;

    // Topmost when the clock is, then every page filled from the record.
    void Load();
    void FillConfig();
    void ApplyConfig();
    // Brings page i to the front; the tab strip is not told.
    void ShowPage(int i);

    ConfigRules& Rules() { return rules_; }
    // The container a page's own widget is put into.
    QWidget& PicConfig(int i) { return *pages_[static_cast<std::size_t>(i)]; }
    XPTab& Tabs() { return *tabs_; }

    GeneralPage General;
    AppearancePage Appearance;
    QPushButton* CmdOK = nullptr;     // CmdConfig (0)
    QPushButton* CmdAbout = nullptr;  // CmdConfig (1)
    QPushButton* CmdApply = nullptr;  // CmdConfig (2)

  Q_SIGNALS:
    void AboutRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The general page's lists with the fields that hold their selections.
    using ListField = std::pair<QComboBox*, int ConfigPages::*>;
    std::array<ListField, 7> GeneralLists() const;
    void BuildFrame();
    void ConnectGeneral();
    void ConnectAppearance();
    // The rules' pages into the controls.
    void ShowPages();
    // After the rules filled the pages: the zone list, the controls, the hosted pages.
    void ShowFilledPages();
    void FillZoneList();
    void FillHostedPages();
    void PickColorFor(ColorBox box);
    int SizeBoxOf(QObject* watched) const;

    std::unique_ptr<ConfigDialogHost> host_;
    ConfigRules rules_;
    XPTab* tabs_ = nullptr;
    std::array<QWidget*, kConfigPageCount> pages_{};
    // Made in their containers at the first fill.
    ClockManagerPage* clockManager_ = nullptr;
    AlarmPage* alarms_ = nullptr;
};

#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "config/alarm_page_rules.h"
#include "config/alarm_page_texts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The settings dialog's alarm page: the controls a new alarm is made of, the
// list of alarms with a check box each, and the six commands. It shows
// AlarmPageRules' list and hands every click and tick to it; every change is in
// the alarm file when a command returns.
class AlarmPage : public QWidget {
    Q_OBJECT
  public:
    AlarmPage(std::unique_ptr<AlarmPageHost> host, QWidget& container);

    // The lists at their first items, notice mode, and the alarms of the table.
    void Fill();
    void RefreshAlarmList();
    // CmdAlarm (index), 0 to 5.
    void CmdAlarm(int index);

    AlarmPageRules& Rules() { return rules_; }

    QComboBox* CombHour = nullptr;
    QComboBox* CombMinute = nullptr;
    QComboBox* CombAction = nullptr;
    QLabel* LabNote = nullptr;
    QPlainTextEdit* TxtNote = nullptr;
    QLineEdit* TxtParam = nullptr;
    QLineEdit* TxtSound = nullptr;
    QComboBox* CombPlaytime = nullptr;
    QListWidget* ListAlarm = nullptr;
    std::array<QPushButton*, AlarmPageTexts::kCommandCount> CmdAlarmButtons{};

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void BuildCommands();
    void CombActionClick(int item);
    void ListAlarmClick(int item);
    void AddAlarm();
    void Warn(const QString& text);

    std::unique_ptr<AlarmPageHost> host_;
    AlarmPageRules rules_;
};

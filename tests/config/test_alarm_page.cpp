// The alarm page on the offscreen platform over an alarm file of the test's
// own: what its controls give a new alarm, refusals with their messages, the
// ticked commands saved at once, the list click, the file dialogs and the
// sound box.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "alarms/alarm_file.h"
#include "alarms/alarm_file_messages.h"
#include "config/alarm_page.h"
#include "platform/file_paths.h"
#include "support/when_shown.h"

namespace {

namespace T = AlarmPageTexts;

// The clock's side of the page: its table, loaded from and saved to a real file.
class FileHost : public AlarmPageHost {
  public:
    // The table and the count have their initial values before this body runs, and the load then
    // fills them, so a page made over this host finds the file's alarms at its first Fill.
    FileHost(QString path, std::int32_t timeFormat) : path_(std::move(path)), format_(timeFormat) {
        LoadAlarms(path_, table_, count_);
    }
    AlarmTable& Alarms() override { return table_; }
    std::int32_t& AlarmCount() override { return count_; }
    std::int32_t& TipAlarmIndex() override { return tip_; }
    std::int32_t TimeFormat() const override { return format_; }
    // A failed save opens a message box, so a test that expects one plans the answer before it
    // presses the button.
    bool SaveAlarms() override { return SaveAlarmsOrWarn(path_, table_, count_); }
    // The leading :: picks the free function; without it the method would call itself without end.
    bool PathExists(const QString& path) const override { return ::PathExists(path); }

  private:
    QString path_;
    std::int32_t format_;
    ::AlarmTable table_{};
    std::int32_t count_ = 0;
    std::int32_t tip_ = -1;
};

// The page in a window of its own, filled as the dialog fills it.
struct OpenPage {
    QWidget window;
    FileHost* host = nullptr;
    AlarmPage* page = nullptr;
    OpenPage(const QString& file, std::int32_t timeFormat = 1) {
        window.resize(360, 420);
        auto owned = std::make_unique<FileHost>(file, timeFormat);
        // Taken before the move, which leaves owned null. The page has the host from then on, so
        // this pointer is good only as long as the page keeps it.
        host = owned.get();
        page = new AlarmPage(std::move(owned), window);
        page->Fill();
        window.show();
        window.activateWindow();
        // A failing QVERIFY returns from the function it stands in. Inside the lambda that leaves
        // only the lambda: the failure is recorded and the constructor goes on.
        [&] { QVERIFY(QTest::qWaitForWindowActive(&window)); }();
    }
    QStringList Texts() const {
        QStringList texts;
        for (int i = 0; i < page->ListAlarm->count(); ++i) {
            texts << page->ListAlarm->item(i)->text();
        }
        return texts;
    }
    // Sets only the time, using hour and minute as list indexes, since both lists start at 0. The
    // action, texts and playing time stay as the test left them and go into the new alarm.
    void Add(int hour, int minute) {
        page->CombHour->setCurrentIndex(hour);
        page->CombMinute->setCurrentIndex(minute);
        Press(T::kAdd);
    }
    // click() runs the command before it returns, message boxes and file dialogs included.
    // Whatever has to answer those must therefore be set up before the call.
    void Press(int command) { page->CmdAlarmButtons[static_cast<std::size_t>(command)]->click(); }
    void Tick(int item) { page->ListAlarm->item(item)->setCheckState(Qt::Checked); }
};

// The alarms the file holds, as the list shows them in the 24-hour format.
QStringList Stored(const QString& file) {
    // Starts from a table of its own, so the result comes from the file and not from what the
    // page's host holds in memory.
    AlarmTable table{};
    std::int32_t count = 0;
    LoadAlarms(file, table, count);
    return AlarmListTexts(table, count, 1);
}

AlarmRecord StoredAlarm(const QString& file, int index) {
    AlarmTable table{};
    std::int32_t count = 0;
    LoadAlarms(file, table, count);
    return table[static_cast<std::size_t>(index)];
}

// The next message box's title, text and icon, answered.
QString* AnswerMessage() {
    // Returns at once with an empty string that is filled when the box appears. Call it before the
    // action that opens the box, because that action does not return until the box is answered.
    // The caller owns the string and must keep it until then; if no box comes it stays empty and
    // the comparison fails.
    auto* shown = new QString;
    WhenShown<QMessageBox>([shown](QMessageBox& box) {
        *shown = box.windowTitle() + "|" + box.text() + "|" +
                 (box.icon() == QMessageBox::Warning ? "warning" : "other");
        box.accept();
    });
    return shown;
}

}  // namespace

// Works the page through its real controls and compares up to three places: the list, the host's
// table and the alarm file read afresh. Slots ending in _data supply the rows for the test of the
// same name. The tests share one temporary folder, while the alarm file starts anew for each of
// them.
class TestAlarmPage : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Runs before each test and each data row. It also puts the path back after failedSaveSaysSo,
    // which points it into a folder that does not exist.
    void init() {
        file_ = dir_.filePath(QStringLiteral("Default.cfg"));
        QFile::remove(file_);
    }

    void controlsAtTheirPlaces() {
        OpenPage p(file_);
        AlarmPage& page = *p.page;
        QCOMPARE(page.CombHour->count(), 24);
        QCOMPARE(page.CombHour->currentText(), QStringLiteral("上午12 (00)"));
        QCOMPARE(page.CombMinute->itemText(59), QStringLiteral("59"));
        QCOMPARE(page.CombAction->itemText(6),
                 QStringLiteral("运行一个文件 (Exe,Document,Url...)"));
        QCOMPARE(page.CombPlaytime->itemText(4), QStringLiteral("循环播放"));
        QCOMPARE(page.TxtSound->text(), QStringLiteral("Default Alarm Sound"));
        QCOMPARE(page.CombHour->geometry(), QRect(125, 20, 90, 21));
        QCOMPARE(page.TxtNote->geometry(), QRect(15, 95, 330, 56));
        // The two boxes share one place, and the chosen action decides which of them is visible.
        QCOMPARE(page.TxtParam->pos(), page.TxtNote->pos());
        QCOMPARE(page.ListAlarm->geometry(), QRect(15, 260, 330, 102));
        QStringList captions;
        for (QPushButton* button : page.CmdAlarmButtons) {
            captions << button->text();
        }
        // The order is more than looks: constants such as T::kDisable are indexes into this array,
        // so after a reordering Press would click another button.
        QCOMPARE(captions, (QStringList{"添加闹钟", "浏览", "删除闹钟", "启用", "禁用", "..."}));
        QCOMPARE(page.CmdAlarmButtons[T::kDisable]->geometry(), QRect(15, 380, 90, 23));

        // The captions of the sound and the playing time have room before their boxes.
        const QList<QLabel*> labels = page.findChildren<QLabel*>();
        const std::array<std::pair<QString, QWidget*>, 2> beside{
            {{"闹钟音效：", page.TxtSound}, {"播放时长：", page.CombPlaytime}}};
        for (const auto& [caption, box] : beside) {
            const QString text = caption;
            const auto label = std::find_if(labels.begin(), labels.end(),
                                            [&text](QLabel* l) { return l->text() == text; });
            QVERIFY(label != labels.end());
            const int textEnd = (*label)->x() + (*label)->fontMetrics().horizontalAdvance(text);
            // QRect's right() is x + width - 1, hence the + 1: a label at 15 that is 70 wide has
            // right() 84, and text ending at 85 still fits. The second half asks for at least 4
            // pixels between the text and the box.
            QVERIFY2(textEnd <= (*label)->geometry().right() + 1 && textEnd + 4 <= box->x(),
                     qPrintable(text + QString::number(textEnd) + " " + QString::number(box->x())));
        }
        // With right() being the last pixel inside, x - 1 means that box and button touch without
        // a gap or an overlap.
        QCOMPARE(page.TxtSound->geometry().right(), page.CmdAlarmButtons[T::kBrowseSound]->x() - 1);
    }

    // Actions 0 to 5 take the note, 6 the file to open with its browse button.
    void actionSwitchesTheTextBox_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("runsFile");
        QTest::newRow("notice") << 0 << "提示文字：" << false;
        QTest::newRow("lock") << 3 << "提示文字：" << false;
        QTest::newRow("run a file") << 6 << "参数：" << true;
    }
    void actionSwitchesTheTextBox() {
        QFETCH(int, action);
        QFETCH(QString, label);
        QFETCH(bool, runsFile);
        OpenPage p(file_);
        // A combo box signals only a change of index. Going to 6 first makes action 0 a real
        // change back to the note; for action 6 this line does the switch and the next one changes
        // nothing.
        p.page->CombAction->setCurrentIndex(6);
        p.page->CombAction->setCurrentIndex(action);
        QCOMPARE(p.page->LabNote->text(), label);
        // isVisible() is true only when the parents are shown too, which is why OpenPage shows its
        // window before the test looks.
        QCOMPARE(p.page->TxtNote->isVisible(), !runsFile);
        QCOMPARE(p.page->TxtParam->isVisible(), runsFile);
        QCOMPARE(p.page->CmdAlarmButtons[T::kBrowseFile]->isVisible(), runsFile);
        // A fill starts in notice mode again.
        p.page->Fill();
        QCOMPARE(p.page->TxtNote->isVisible(), true);
    }

    void sameTimeRefusedAlsoWhenDisabled_data() {
        QTest::addColumn<bool>("disabled");
        QTest::newRow("enabled") << false;
        QTest::newRow("disabled") << true;
    }
    void sameTimeRefusedAlsoWhenDisabled() {
        QFETCH(bool, disabled);
        OpenPage p(file_);
        p.Add(7, 30);
        if (disabled) {
            p.Tick(0);
            p.Press(T::kDisable);
        }
        const std::unique_ptr<QString> shown(AnswerMessage());
        // The second alarm differs from the first in its action. Had it replaced the first one
        // instead of being refused, the stored action below would be LockAction and not
        // ShowNotice.
        p.page->CombAction->setCurrentIndex(LockAction);
        p.Add(7, 30);
        QCOMPARE(*shown, QStringLiteral("Quorv Clock|闹钟已存在，请检查并重设。|warning"));
        QCOMPARE(p.host->AlarmCount(), 1);
        QCOMPARE(StoredAlarm(file_, 0).Action, ShowNotice);
        QCOMPARE(Stored(file_).size(), 1);
    }

    void deletingTwoTickedKeepsTheRestInOrder() {
        OpenPage p(file_);
        for (int hour : {6, 7, 8, 9}) {
            p.Add(hour, 0);
        }
        // Two neighbours, because removal shifts the rest. If 07:00 at index 1 went first and
        // index 2 were then used unchanged, 09:00 would be deleted and 08:00 would stay.
        p.Tick(1);
        p.Tick(2);
        p.Press(T::kDelete);
        const QStringList left{"06:00 - 已启用", "09:00 - 已启用"};
        QCOMPARE(p.Texts(), left);
        QCOMPARE(Stored(file_), left);
        // The ticks went with the rebuilt list: deleting again removes nothing.
        p.Press(T::kDelete);
        QCOMPARE(Stored(file_), left);
    }

    void disabledStaysDisabledAfterAReload() {
        {
            // The inner block ends this page and its host, so the page opened after it can know
            // the disabled state only from the file.
            OpenPage p(file_);
            p.Add(6, 0);
            p.Add(7, 30);
            p.Tick(1);
            p.Press(T::kDisable);
            QCOMPARE(p.Texts(), (QStringList{"06:00 - 已启用", "07:30 - 已禁用"}));
        }
        OpenPage reloaded(file_);
        QCOMPARE(reloaded.Texts(), (QStringList{"06:00 - 已启用", "07:30 - 已禁用"}));
        reloaded.Tick(1);
        reloaded.Press(T::kEnable);
        QCOMPARE(Stored(file_), (QStringList{"06:00 - 已启用", "07:30 - 已启用"}));
    }

    // A record from a damaged file that is neither on nor off has no item; the
    // ticks below it still reach their own alarms.
    void ticksReachTheirAlarmsPastARecordWithoutItem() {
        AlarmTable table{};
        for (int i = 0; i < 3; ++i) {
            table[static_cast<std::size_t>(i)].AlarmTime = AlarmTimeOfDay(6 + i, 0);
            // The middle record, 07:00, gets 2, which is neither on (1) nor off (0).
            table[static_cast<std::size_t>(i)].Enabled = i == 1 ? 2 : 1;
        }
        QVERIFY(SaveAlarms(file_, table, 3));
        OpenPage p(file_);
        QCOMPARE(p.Texts(), (QStringList{"06:00 - 已启用", "08:00 - 已启用"}));
        // Item 1 is the 08:00 alarm at table index 2. Taking the item's number for the table index
        // would change the 07:00 record, which has to keep its 2.
        p.Tick(1);
        p.Press(T::kDisable);
        QCOMPARE(p.host->Alarms()[1].Enabled, 2);
        QCOMPARE(p.host->Alarms()[2].Enabled, 0);
    }

    void twelveHourListAndTheClickThatShowsAnAlarm() {
        OpenPage p(file_, 0);
        p.page->TxtNote->setPlainText(QStringLiteral("早安"));
        p.page->CombPlaytime->setCurrentIndex(PlayInLoop);
        p.Add(0, 5);
        p.page->CombAction->setCurrentIndex(RunFileAction);
        p.page->TxtParam->setText(QStringLiteral("  /usr/bin/true "));
        p.page->CombPlaytime->setCurrentIndex(OneMinute);
        p.Add(12, 5);
        // Hours 0 and 12 are the two that both read as 12 in this format, so only AM and PM tell
        // these alarms apart.
        QCOMPARE(p.Texts(), (QStringList{"12:05 AM - 已启用", "12:05 PM - 已启用"}));

        // This text belongs to neither alarm. It must survive the click on the alarm that runs a
        // file, and give way to the stored note on the click after that.
        p.page->TxtNote->setPlainText(QStringLiteral("kept"));
        const QRect second = p.page->ListAlarm->visualItemRect(p.page->ListAlarm->item(1));
        // visualItemRect gives viewport coordinates, and the viewport is the widget that takes a
        // list's mouse events, so the click goes there and not to the list itself.
        QTest::mouseClick(p.page->ListAlarm->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(p.page->CombHour->currentIndex(), 12);
        QCOMPARE(p.page->CombMinute->currentIndex(), 5);
        QCOMPARE(p.page->CombAction->currentIndex(), int(RunFileAction));
        QCOMPARE(p.page->TxtParam->text(), QStringLiteral("/usr/bin/true"));
        QCOMPARE(p.page->TxtNote->toPlainText(), QStringLiteral("kept"));  // the other box

        const QRect first = p.page->ListAlarm->visualItemRect(p.page->ListAlarm->item(0));
        QTest::mouseClick(p.page->ListAlarm->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(p.page->CombHour->currentIndex(), 0);
        QCOMPARE(p.page->CombAction->currentIndex(), int(ShowNotice));
        QCOMPARE(p.page->CombPlaytime->currentIndex(), int(PlayInLoop));
        QCOMPARE(p.page->TxtNote->toPlainText(), QStringLiteral("早安"));
        QVERIFY(p.page->TxtNote->isVisible());
    }

    // Cancelling empties the parameter box; a cancelled sound is the built-in one.
    void fileDialogs_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        const QString run = "选择一个文件，通过Quorv Clock定时打开或运行";
        const QString sound = "为Quorv Clock闹钟指定一个新的音效文件";
        QTest::newRow("file cancelled") << int(T::kBrowseFile) << false << run << "*.* (*)"
                                        << "";
        // The word "chosen" is a marker: the test puts the path of ring.wav in its place when
        // comparing.
        QTest::newRow("file chosen") << int(T::kBrowseFile) << true << run << "*.* (*)"
                                     << "chosen";
        QTest::newRow("sound cancelled")
            << int(T::kBrowseSound) << false << sound << "*.wav (*.wav)"
            << "Default Alarm Sound";
        QTest::newRow("sound chosen") << int(T::kBrowseSound) << true << sound << "*.wav (*.wav)"
                                      << "chosen";
    }
    void fileDialogs() {
        QFETCH(int, command);
        QFETCH(bool, choose);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        const QString chosen = dir_.filePath(QStringLiteral("ring.wav"));
        // Creates an empty file, closed again at the end of the statement, so that the dialog
        // finds what it is told to select.
        QFile(chosen).open(QIODevice::WriteOnly);
        OpenPage p(file_);
        p.page->CombAction->setCurrentIndex(RunFileAction);
        // Both boxes start with a text of their own, so a cancelled dialog that left its box alone
        // would not pass for one that reset it.
        p.page->TxtParam->setText(QStringLiteral("/before"));
        p.page->TxtSound->setText(chosen + QStringLiteral(".old"));
        QString shown;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            shown = dialog.windowTitle() + "|" + dialog.nameFilters().join(';');
            if (choose) {
                dialog.selectFile(chosen);
                // accept() is protected in QFileDialog but public in QDialog. Being virtual, the
                // call through the base still runs the file dialog's own version.
                static_cast<QDialog&>(dialog).accept();  // checks the choice as a click does
            } else {
                dialog.reject();
            }
        });
        p.Press(command);
        QCOMPARE(shown, title + "|" + filter);
        QLineEdit* box = command == T::kBrowseFile ? p.page->TxtParam : p.page->TxtSound;
        QCOMPARE(box->text(), expected == "chosen" ? chosen : expected);
    }

    void soundBoxKeepsOnlyAFileThatIsThere_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("kept");
        QTest::newRow("missing file") << dir_.filePath("missing.wav") << false;
        QTest::newRow("existing file") << dir_.filePath("ring.wav") << true;
        QTest::newRow("empty") << "" << false;
    }
    void soundBoxKeepsOnlyAFileThatIsThere() {
        QFETCH(QString, typed);
        QFETCH(bool, kept);
        QFile(dir_.filePath("ring.wav")).open(QIODevice::WriteOnly);
        OpenPage p(file_);
        p.page->TxtSound->setFocus();
        // Focus may arrive only after some events, so the test waits for it. Without it the box
        // would have no focus to lose further down.
        QTRY_VERIFY(p.page->TxtSound->hasFocus());
        p.page->TxtSound->setText(typed);
        // Leaving the box is what brings on the check of its text; setText() alone does not count
        // as the user finishing an edit.
        p.page->CombMinute->setFocus();
        QTRY_VERIFY(!p.page->TxtSound->hasFocus());
        QCOMPARE(p.page->TxtSound->text(), kept ? typed : QStringLiteral("Default Alarm Sound"));
    }

    // The note box keeps 128 characters, and no more than the file's field holds
    // (127 Chinese ones), so it shows what is stored; the parameter keeps 256.
    void textLimits_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        const QString nao(QChar(0x95f9));  // 闹
        QTest::newRow("ASCII") << QString(131, u'n') << QString(128, u'n');
        // This row and the next both paste 128 characters, yet only this one is kept whole, so the
        // limit that cuts the next row to 127 is not the count of characters.
        QTest::newRow("128 characters that fit")
            << nao.repeated(127) + u'!' << nao.repeated(127) + u'!';
        QTest::newRow("128 Chinese") << nao.repeated(128) << nao.repeated(127);
    }
    void textLimits() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        OpenPage p(file_);
        p.page->TxtNote->insertPlainText(pasted);
        QCOMPARE(p.page->TxtNote->toPlainText(), kept);
        p.Add(6, 0);
        // No row's text ends in a blank, so trimming takes off only the padding.
        QCOMPARE(StoredAlarm(file_, 0).Note.trimmed(), kept);  // padded in the file

        p.page->CombAction->setCurrentIndex(RunFileAction);
        const QString param(256, QLatin1Char('p'));
        // 256 + 6 characters go in and the box keeps the first 256.
        p.page->TxtParam->setText(param + QStringLiteral("beyond"));
        QCOMPARE(p.page->TxtParam->text(), param);
        // One minute later, because 06:00 is taken and a second alarm at that time would be
        // refused with a message.
        p.Add(6, 1);
        QCOMPARE(StoredAlarm(file_, 1).Note, param.left(255));  // no room left for padding
    }

    void the129thAlarmRefused() {
        AlarmTable table{};
        for (int i = 0; i < kAlarmSlots; ++i) {
            // Gives each alarm a minute of its own: 0 is 00:00, 60 is 01:00 and 127 is 02:07. The
            // 23:59 added below is therefore free, and only the full table can be the reason for
            // refusing it.
            table[static_cast<std::size_t>(i)].AlarmTime = AlarmTimeOfDay(i / 60, i % 60);
            table[static_cast<std::size_t>(i)].Enabled = 1;
        }
        QVERIFY(SaveAlarms(file_, table, kAlarmSlots));
        OpenPage p(file_);
        QCOMPARE(p.page->ListAlarm->count(), 128);
        const std::unique_ptr<QString> shown(AnswerMessage());
        p.Add(23, 59);
        QCOMPARE(*shown, "Quorv Clock|" + kAlarmTableFullText + "|warning");
        QCOMPARE(Stored(file_).size(), 128);
        QCOMPARE(p.host->AlarmCount(), 128);
    }

    // The change stays on the page and in the table when the file cannot be written.
    void failedSaveSaysSo() {
        // The folder "missing" is not created, so the load finds no alarms and the save has
        // nowhere to write.
        file_ = dir_.filePath(QStringLiteral("missing/Default.cfg"));
        OpenPage p(file_);
        const std::unique_ptr<QString> shown(AnswerMessage());
        p.Add(7, 30);
        QCOMPARE(*shown, QStringLiteral("Quorv Clock|保存配置文件失败！|warning"));
        QCOMPARE(p.Texts(), QStringList{"07:30 - 已启用"});
        QCOMPARE(p.host->AlarmCount(), 1);
    }

  private:
    // Shared by the tests, so a ring.wav made by one is still there for later ones; the folder
    // goes with the test object.
    QTemporaryDir dir_;
    QString file_;
};

// The test class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included
// after it; without that the program does not link.
QTEST_MAIN(TestAlarmPage)
#include "test_alarm_page.moc"

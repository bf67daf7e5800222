#include "config/alarm_page.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "alarms/alarm_file.h"
#include "config/file_dialog.h"
#include "config/page_controls.h"

namespace {

namespace T = AlarmPageTexts;
using ConfigTexts::ToQString;

// Counted in UTF-16 units, as QString does, so a character outside the basic plane uses two of the
// 128.
constexpr int kNoteLength = 128;
constexpr int kParamLength = 256;

QStringList MinuteItems() {
    QStringList items;
    for (int minute = 0; minute < 60; ++minute) {
        // Padded to two digits, 5 becomes "05". The item's index is the minute itself, which
        // AddAlarm and ListAlarmClick rely on.
        items << QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
    }
    return items;
}

// Where a box beside the caption may start: after its text and a small gap. The
// caption is widened to its text, so none of it is cut off.
int CaptionEnd(QLabel& caption) {
    constexpr int kGap = 6;
    const int textWidth = caption.fontMetrics().horizontalAdvance(caption.text());
    caption.resize(std::max(caption.width(), textWidth), caption.height());
    return caption.x() + textWidth + kGap;
}

QLineEdit* LineBox(QWidget& page, const QRect& place) {
    auto* box = new QLineEdit(&page);
    box->setGeometry(place);
    return box;
}

}  // namespace

// rules_ keeps a reference to *host_, so host must not be null and host_ has to stay declared
// before rules_.
AlarmPage::AlarmPage(std::unique_ptr<AlarmPageHost> host, QWidget& container)
    : QWidget(&container), host_(std::move(host)), rules_(*host_) {
    setGeometry(0, 0, container.width(), container.height());
    BuildControls();
    BuildCommands();
}

void AlarmPage::BuildControls() {
    // The frames first, so that the controls at page places lie above them.
    PageFrame(*this, T::kAddGroup, {0, 0, 360, 228});
    PageFrame(*this, T::kManageGroup, {0, 236, 360, 184});
    PageCaption(*this, T::kTimeLabel, 14, 22, 84);
    PageCaption(*this, T::kHourLabel, 99, 22, 25);
    CombHour = PageList(*this, AlarmHourItems(), 125, 20, 90);
    PageCaption(*this, T::kMinuteLabel, 230, 22, 25);
    CombMinute = PageList(*this, MinuteItems(), 255, 20, 90);
    PageCaption(*this, T::kActionLabel, 14, 52, 110);
    CombAction = PageList(*this, T::kActionItems, 125, 50, 220);
    connect(CombAction, &QComboBox::currentIndexChanged, this, &AlarmPage::CombActionClick);
    LabNote = PageCaption(*this, T::kNoteLabel, 14, 80, 300);

    TxtNote = new QPlainTextEdit(this);
    TxtNote->setGeometry(15, 95, 330, 56);
    TxtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtNote->setTabChangesFocus(true);
    connect(TxtNote, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = TxtNote->toPlainText();
        // Typed or pasted beyond the limit, or beyond what the alarm file's field
        // holds (127 Chinese characters): the box keeps its first characters, so
        // it shows what the alarm will keep.
        const QString kept = FitAlarmText(text.left(kNoteLength));
        if (kept.size() < text.size()) {
            const QSignalBlocker quiet(TxtNote);
            TxtNote->setPlainText(kept);
            TxtNote->moveCursor(QTextCursor::End);
        }
    });
    TxtParam = LineBox(*this, {15, 95, 330, 22});
    TxtParam->setMaxLength(kParamLength);

    // The boxes beside these two captions start after the wider caption as the
    // page's font draws it, and still end where they end on the page.
    QLabel* soundLabel = PageCaption(*this, T::kSoundLabel, 14, 162, 53);
    QLabel* playtimeLabel = PageCaption(*this, T::kPlaytimeLabel, 14, 193, 53);
    const int boxLeft = std::max({67, CaptionEnd(*soundLabel), CaptionEnd(*playtimeLabel)});
    TxtSound = LineBox(*this, {boxLeft, 160, 322 - boxLeft, 22});
    TxtSound->setText(kDefaultAlarmSound);
    TxtSound->installEventFilter(this);
    CombPlaytime = PageList(*this, T::kPlaytimeItems, boxLeft, 190, 90);

    ListAlarm = new QListWidget(this);
    ListAlarm->setGeometry(15, 260, 330, 102);
    connect(ListAlarm, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        rules_.SetTicked(ListAlarm->row(item), item->checkState() == Qt::Checked);
    });
    connect(ListAlarm, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListAlarmClick(ListAlarm->row(item)); });
}

void AlarmPage::BuildCommands() {
    // In the order of the Command values. The last place starts at 322, right where the sound box
    // ends (67 + 255).
    const std::array<QRect, T::kCommandCount> places{{{264, 190, 80, 23},
                                                      {264, 125, 80, 23},
                                                      {254, 380, 90, 23},
                                                      {135, 380, 90, 23},
                                                      {15, 380, 90, 23},
                                                      {322, 160, 22, 22}}};
    for (int i = 0; i < T::kCommandCount; ++i) {
        auto* button = new QPushButton(ToQString(T::kCommandCaptions[i]), this);
        button->setGeometry(places[static_cast<std::size_t>(i)]);
        // In a QDialog, Enter pressed in a text box could otherwise trigger one of these buttons.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { CmdAlarm(i); });
        CmdAlarmButtons[static_cast<std::size_t>(i)] = button;
    }
    CmdAlarmButtons[T::kBrowseFile]->setToolTip(ToQString(T::kBrowseFileTip));
    CmdAlarmButtons[T::kBrowseSound]->setToolTip(ToQString(T::kBrowseSoundTip));
}

void AlarmPage::Fill() {
    CombHour->setCurrentIndex(0);
    CombMinute->setCurrentIndex(0);
    // Its mode switch runs even when the item was already the first.
    CombAction->setCurrentIndex(0);
    CombActionClick(0);
    CombPlaytime->setCurrentIndex(0);
    RefreshAlarmList();
}

void AlarmPage::CombActionClick(int item) {
    const bool runsFile = item == RunFileAction;
    LabNote->setText(ToQString(runsFile ? T::kParamLabel : T::kNoteLabel));
    TxtNote->setVisible(!runsFile);
    TxtParam->setVisible(runsFile);
    // This button covers y 125 to 148, inside the note box's 95 to 151, so it may only show while
    // the note box is hidden.
    CmdAlarmButtons[T::kBrowseFile]->setVisible(runsFile);
}

void AlarmPage::RefreshAlarmList() {
    rules_.RefreshAlarmList();
    ShowCheckList(*ListAlarm, rules_.Items);
}

void AlarmPage::CmdAlarm(int index) {
    switch (index) {
        case T::kAdd:
            AddAlarm();
            break;
        case T::kBrowseFile:
            // Whatever the dialog returns replaces the parameter; an empty result empties the box,
            // as no default steps in here.
            TxtParam->setText(
                FileDialog(window(), ToQString(T::kRunFileTitle), ToQString(T::kRunFileFilter))
                    .left(kParamLength));
            break;
        case T::kDelete:
            rules_.Delete();
            break;
        case T::kEnable:
            rules_.Enable(true);
            break;
        case T::kDisable:
            rules_.Enable(false);
            break;
        case T::kBrowseSound:
            TxtSound->setText(AlarmPageRules::SoundAfterDialog(FileDialog(
                window(), ToQString(T::kSoundFileTitle), ToQString(T::kSoundFileFilter))));
            break;
        default:
            return;
    }
    // Add, delete, enable and disable have rebuilt the rules' list already; this brings the widget
    // in line with it. Ticks do not outlive a command, the browse commands included.
    RefreshAlarmList();
}

void AlarmPage::AddAlarm() {
    NewAlarm alarm;
    alarm.Hour = CombHour->currentIndex();
    alarm.Minute = CombMinute->currentIndex();
    alarm.Action = CombAction->currentIndex();
    // Note and parameter are both handed over whatever the action is, so the hidden box's text
    // goes along too.
    alarm.Note = TxtNote->toPlainText();
    alarm.Param = TxtParam->text();
    alarm.Sound = TxtSound->text();
    alarm.Playtime = CombPlaytime->currentIndex();
    switch (rules_.Add(alarm)) {
        case AddAlarmResult::TimeExists:
            Warn(kAlarmExistsText);
            break;
        case AddAlarmResult::TableFull:
            Warn(kAlarmTableFullText);
            break;
        case AddAlarmResult::Added:
            break;
    }
}

void AlarmPage::ListAlarmClick(int item) {
    const std::optional<ShownAlarm> alarm = rules_.AlarmAt(item);
    if (!alarm) {
        return;
    }
    CombHour->setCurrentIndex(alarm->Hour);
    CombMinute->setCurrentIndex(alarm->Minute);
    // A changed index runs CombActionClick, so the matching box is in view before its text is set.
    // An unchanged index sends no signal, and the boxes already match.
    CombAction->setCurrentIndex(alarm->Action);
    CombPlaytime->setCurrentIndex(alarm->Playtime);
    if (alarm->Note) {
        // A note from a file made elsewhere may be longer than a typed one; shown whole.
        const QSignalBlocker whole(TxtNote);
        TxtNote->setPlainText(*alarm->Note);
    }
    if (alarm->Param) {
        // setText cuts a parameter longer than the box's 256 characters.
        TxtParam->setText(*alarm->Param);
    }
    TxtSound->setText(alarm->Sound);
}

void AlarmPage::Warn(const QString& text) {
    QMessageBox::warning(window(), ToQString(T::kMessageTitle), text);
}

bool AlarmPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TxtSound && event->type() == QEvent::FocusOut) {
        TxtSound->setText(rules_.SoundAfterEdit(TxtSound->text()));
    }
    // The event is only observed, not consumed, so the sound box still handles its own loss of
    // focus.
    return QWidget::eventFilter(watched, event);
}

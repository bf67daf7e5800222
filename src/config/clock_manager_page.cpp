#include "config/clock_manager_page.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <utility>

#include "config/page_controls.h"

namespace {

namespace T = ClockManagerTexts;

constexpr int kNameLength = 64;
// The one second the page gives other clocks to show or close their windows.
constexpr int kSettleMs = 1000;
constexpr int kPollMs = 25;

void Label(QWidget& page, T::Text text, int left, int top) {
    PageCaption(page, text, left, top, 340 - left);
}

}  // namespace

// rules_ keeps a reference to *host_. That works because host_ is declared before rules_, so it is
// initialised first and destroyed after it.
ClockManagerPage::ClockManagerPage(std::unique_ptr<ClockManagerHost> host, QWidget& container)
    : QWidget(&container), host_(std::move(host)), rules_(*host_) {
    setGeometry(0, 0, container.width(), container.height());
    BuildControls();
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &ClockManagerPage::PollWait);
}

void ClockManagerPage::BuildControls() {
    // The groups first, so that the controls at page places lie above them.
    PageFrame(*this, T::kAddGroup, {0, 0, 360, 160});
    PageFrame(*this, T::kManageGroup, {0, 170, 360, 250});
    Label(*this, T::kZoneLabel, 14, 22);
    CombTimeZone = PageList(*this, QStringList(), 15, 39, 330);
    Label(*this, T::kNameLabel, 14, 72);
    TxtDisplayName = new QLineEdit(ConfigTexts::ToQString(T::kInitialName), this);
    TxtDisplayName->setGeometry(15, 90, 330, 23);
    TxtDisplayName->setMaxLength(kNameLength);
    TxtDisplayName->installEventFilter(this);
    ListClock = new QListWidget(this);
    ListClock->setGeometry(15, 195, 330, 172);
    connect(ListClock, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        rules_.SetTicked(ListClock->row(item), item->checkState() == Qt::Checked);
    });
    // Indexed by Command, so the order must follow the enum: kAdd sits in the upper group, and the
    // rest run from kDelete at the right to kRefresh at the left.
    const std::array<QRect, T::kCommandCount> places{{{255, 119, 90, 23},
                                                      {270, 380, 75, 23},
                                                      {185, 380, 75, 23},
                                                      {100, 380, 75, 23},
                                                      {15, 380, 75, 23}}};
    for (int i = 0; i < T::kCommandCount; ++i) {
        auto* button = new QPushButton(ConfigTexts::ToQString(T::kCommandCaptions[i]), this);
        button->setGeometry(places[static_cast<std::size_t>(i)]);
        // Push buttons in a QDialog are auto-default, so without this Enter in the name box could
        // press one of them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { CmdTimeZone(i); });
        CmdTimeZoneButtons[static_cast<std::size_t>(i)] = button;
    }
}

void ClockManagerPage::Fill(const TimeZoneTable& zones, std::int32_t TimeZoneIndex) {
    {
        // Clearing and refilling would otherwise emit an index change while the list is only
        // partly built.
        const QSignalBlocker quiet(CombTimeZone);
        CombTimeZone->clear();
        for (const TimeZoneEntry& zone : zones) {
            CombTimeZone->addItem(zone.Name);
        }
        // An index past the end selects nothing: with 3 zones, 3 < 3 fails and -1 is set.
        CombTimeZone->setCurrentIndex(TimeZoneIndex < CombTimeZone->count() ? TimeZoneIndex : -1);
    }
    RefreshClockList();
}

void ClockManagerPage::RefreshClockList() {
    // Ends a wait still in progress, since the list is about to be fresh anyway; the Refresh
    // button therefore cuts a wait short.
    poll_.stop();
    rules_.RefreshClockList();
    ShowClockList();
}

void ClockManagerPage::ShowClockList() {
    ShowCheckList(*ListClock, rules_.Items);
}

void ClockManagerPage::CmdTimeZone(int index) {
    // Adding may show a message, and closing another clock lets events run; the
    // dialog may be gone when they return.
    const QPointer<ClockManagerPage> alive(this);
    // The commands are off while a delete waits for its clocks; one called all
    // the same finishes that delete first, so that no clock is left half deleted.
    if (!FinishPendingDelete()) {
        return;
    }
    ManagerWait wait;
    switch (index) {
        case T::kAdd:
            wait = rules_.Add(TxtDisplayName->text(), CombTimeZone->currentIndex());
            break;
        case T::kDelete:
            wait = rules_.Delete();
            break;
        case T::kRun:
            wait = rules_.Run();
            break;
        case T::kStop:
            wait = rules_.Stop();
            break;
        case T::kRefresh:
            RefreshClockList();
            return;
        default:
            return;
    }
    if (alive && !wait.ProcessEnds) {
        AwaitThenRefresh(wait);
    }
}

void ClockManagerPage::AwaitThenRefresh(const ManagerWait& wait) {
    wait_ = wait;
    waitEnd_ = QDeadlineTimer(wait.DeletePending() ? kStopBoundMs : kSettleMs);
    EnableCommands(!wait.DeletePending());
    PollWait();
}

void ClockManagerPage::PollWait() {
    if (!rules_.WaitOver(wait_) && !waitEnd_.hasExpired()) {
        if (!poll_.isActive()) {
            poll_.start();
        }
        return;
    }
    poll_.stop();
    if (FinishPendingDelete()) {
        RefreshClockList();
    }
}

bool ClockManagerPage::FinishPendingDelete() {
    if (!wait_.DeletePending()) {
        return true;
    }
    poll_.stop();
    const ManagerWait pending = std::exchange(wait_, ManagerWait{});
    // Its message runs a loop of its own, in which this page may go.
    const QPointer<ClockManagerPage> alive(this);
    const ManagerWait after = rules_.FinishDelete(pending);
    if (!alive || after.ProcessEnds) {
        return false;
    }
    EnableCommands(true);
    return true;
}

void ClockManagerPage::EnableCommands(bool enabled) {
    for (QPushButton* button : CmdTimeZoneButtons) {
        button->setEnabled(enabled);
    }
}

bool ClockManagerPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TxtDisplayName) {
        if (event->type() == QEvent::FocusIn) {
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, TxtDisplayName, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress) {
            // One key press can carry several characters or none; a single brace among them drops
            // the whole press.
            for (const char32_t code : static_cast<QKeyEvent*>(event)->text().toUcs4()) {
                if (!ClockManagerRules::AcceptsNameKey(code)) {
                    return true;  // dropped
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

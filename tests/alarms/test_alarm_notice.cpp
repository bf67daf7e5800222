/*
 * Drives the real alarm notice window through its life: shown, ticked by hand, refilled by another
 * alarm, closed or run down to its action. A test fills table_, calls Open, gives the ticks itself
 * and then compares the window's texts with what the outside saw: streams on the sound server,
 * calls at a mocked logind and outcome lines caught from the log. The table, the shown index and
 * the time format live in the test object and are shared with the notice's host, so a close or a
 * takeover shows up there. The private buses and the sound server have to run before the first
 * test, and init and cleanup bring the shared state back between data rows.
 */
#include <sys/stat.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include "alarms/alarm_notice.h"
#include "alarms/alarm_scheduler.h"
#include "alarms/table_notice_host.h"
#include "platform/dbus_mock.h"
#include "platform/file_paths.h"
#include "platform/linux/alarm_player_process.h"
#include "platform/linux/desktop_system_actions.h"
#include "platform/pulse_server.h"
#include "platform/tone_file.h"
#include "support/running_clock.h"

namespace {

// The built-in sound's sample format; the tone is 8 kHz mono.
const QString kBuiltinFormat = QStringLiteral("s16le 2ch 44100Hz");
const QString kToneFormat = QStringLiteral("s16le 1ch 8000Hz");
// The notice's timers run, but the test gives every tick itself.
constexpr int kNeverMs = 24 * 3600 * 1000;

// Builds an enabled alarm at minute past seven. The time is a fraction of a day: minute 30 gives
// 450 / 1440 = 0.3125, which the title shows as 07:30. The note carries an ampersand and trailing
// spaces on purpose; plainNotice expects the first kept and the second gone.
AlarmRecord Alarm(int minute, std::int32_t action, std::int32_t playtime = OneMinute) {
    AlarmRecord alarm;
    alarm.AlarmTime = (7 * 60 + minute) / 1440.0;
    alarm.Enabled = 1;
    alarm.Action = action;
    alarm.Playtime = playtime;
    alarm.Note = QStringLiteral("该喝水了 & 休息一下   ");
    alarm.Sound = kDefaultAlarmSound;
    return alarm;
}

// What the actions hand back, as they log it ("action 4 outcome 0 "); other
// lines of their category are left out.
QStringList outcomes;
// Set when initTestCase installs KeepOutcomes, which hands on to it the messages of other
// categories, so they are still reported as before.
QtMessageHandler previousHandler = nullptr;
void KeepOutcomes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (qstrcmp(context.category, "quorv.power") != 0) {
        previousHandler(type, context, text);
    } else if (text.startsWith("action ")) {
        outcomes << text;
    }
}

// Python run as the body of the mocked PowerOff. The raised error reaches the caller as a D-Bus
// error reply with this name, and its text is what the warning box is expected to quote.
constexpr const char* kDenied =
    "raise dbus.exceptions.DBusException('Interactive authentication required.', "
    "name='org.freedesktop.DBus.Error.InteractiveAuthorizationRequired')";

// The warning box the clock shows, when there is one.
QMessageBox* ShownBox() {
    // Top-level widgets include hidden ones, hence the visibility check: a box already closed but
    // not yet deleted must not count.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Leaves out the questions whether an action is allowed, so that what remains are the requests
// themselves. A refused action may ask CanPowerOff() and still has to compare equal to an empty
// list.
QStringList PowerCalls(const DBusMockService& logind) {
    QStringList calls = logind.Calls();
    calls.removeAll("CanPowerOff()");
    calls.removeAll("CanReboot()");
    return calls;
}

}  // namespace

// The notice window on the X server, with its sound on a null sink and its
// actions going to a logind of the test's own.
class TestAlarmNotice : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The order matters: the buses are given the directory, and both they and the sound server
    // have to be up before a notice opens. A failing QVERIFY leaves the function at once, so later
    // steps can rely on earlier ones.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(buses_.Start(dir_));
        QVERIFY(pulse_.Start());
        tone_ = dir_.filePath("tone.wav");
        QVERIFY(WriteTone(tone_, SF_FORMAT_PCM_16));
        // No stream may exist at the start, because the tests take the stream count to be the
        // notice's own sound.
        QVERIFY(PulseServer::Pactl({"list", "sink-inputs"}).isEmpty());
        QLoggingCategory::setFilterRules("quorv.power.debug=true");
        previousHandler = qInstallMessageHandler(KeepOutcomes);
    }
    // Runs before each test and each data row. An index of -1 means that no notice is shown.
    void init() {
        outcomes.clear();
        table_ = {};
        tipIndex_ = -1;
        timeFormat_ = 1;
    }
    void cleanup() {
        if (tip_) {
            tip_->close();
        }
        // tip_ is a guarded pointer and turns null when the closed notice has deleted itself,
        // which happens later in the event loop, hence the wait. Waiting for the streams to end as
        // well lets the next test count from zero. The mock goes last, when no notice is left.
        QTRY_VERIFY(!tip_);
        QTRY_COMPARE(PulseServer::Streams(), 0);
        logind_.reset();
    }

    void plainNotice() {
        table_[0] = Alarm(30, ShowNotice);
        // A monitor away from the origin shows that the notice is centred on the given rectangle
        // and not on the whole screen: the centre is (799, 599), as QRect rounds down.
        Open(0, QRect(400, 300, 800, 600));
        QCOMPARE(tip_->windowTitle(), QStringLiteral("时钟名称： Default  -  定时： 07:30"));
        QCOMPARE(tip_->LabTip->text(), QStringLiteral("该喝水了 & 休息一下"));
        QCOMPARE(tip_->LabTip->y(), 15);
        QVERIFY(tip_->LabTip->alignment() & Qt::AlignLeft);
        QCOMPARE(tip_->CmdTip->text(), QStringLiteral("确定"));
        QVERIFY(tip_->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!tip_->isModal());
        QCOMPARE(tip_->size(), QSize(435, 279));
        // The window manager may place and frame the window some time after it is shown, so the
        // position is polled.
        QTRY_COMPARE(tip_->frameGeometry().center(), QRect(400, 300, 800, 600).center());
        // The built-in sound for "Default Alarm Sound", for one minute.
        QTRY_VERIFY(PulseServer::Playing(kBuiltinFormat));
        // Gives 59 ticks, after which the one-minute sound must still be there; the 60th, below,
        // ends it. The end of the sound stops its timer but leaves the notice open.
        for (int second = 1; second < 60; ++second) {
            tip_->SoundTick();
        }
        QCOMPARE(PulseServer::Streams(), 1);
        tip_->SoundTick();
        QTRY_COMPARE(PulseServer::Streams(), 0);
        QVERIFY(tip_->isVisible());
        QVERIFY(!tip_->SoundTimer.isActive());
    }

    // A note longer than the label: whole lines only, a word wider than the label
    // broken inside, and "…" at the end of the last line shown when more follows.
    void longNoteFitsTheLabel_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("cut");
        const QString word = QStringLiteral("Supercalifragilisticexpialidocious").repeated(2);
        QTest::newRow("a word wider than the label") << QStringLiteral("起床：") + word << false;
        QTest::newRow("twelve lines")
            << QStringLiteral("一\n二\n三\n四\n五\n六\n七\n八\n九\n十\n十一\n十二") << true;
        // The phrase has 11 characters, so twelve of them make 132, cut to 127: eleven whole
        // phrases and six characters of the twelfth.
        QTest::newRow("the longest Chinese note, whole")
            << QStringLiteral("该喝水了，起来走一走。").repeated(12).left(127) << false;
    }
    void longNoteFitsTheLabel() {
        QFETCH(QString, note);
        QFETCH(bool, cut);
        table_[0] = Alarm(30, ShowNotice);
        table_[0].Note = note;
        Open(0);
        const TipLabel& label = *tip_->LabTip;
        QCOMPARE(label.text(), note);  // whole, for screen readers
        // What the label paints, line by line, as opposed to text(), which keeps the whole note.
        // The lines are checked against the label's width and height and then joined to be
        // compared with the note.
        const std::vector<TipLine> lines = label.VisibleLines();
        // Shows that the note did wrap, and also that there is a last line for back() below.
        QVERIFY(lines.size() > 1);
        const QFontMetricsF metrics(label.font());
        QString shown;
        for (const TipLine& line : lines) {
            QVERIFY2(metrics.horizontalAdvance(line.Text) <= label.width(), qPrintable(line.Text));
            shown += line.Text;
        }
        QVERIFY(lines.back().Top + lines.back().Height <= label.height());
        QCOMPARE(shown.endsWith(QStringLiteral("…")), cut);
        // Takes off the ellipsis, which is not part of the note, before the comparison.
        if (cut) {
            shown.chop(1);
        }
        // The joined lines hold no line breaks, so the note must lose its own. A cut note has to
        // show a true beginning, shorter than the whole; an uncut one has to match to the last
        // character.
        QString plain = note;
        plain.remove(u'\n');
        QVERIFY2(cut ? plain.startsWith(shown) && shown.size() < plain.size() : shown == plain,
                 qPrintable(shown));
    }

    void loopsUntilClosed() {
        table_[0] = Alarm(30, ShowNotice, PlayInLoop);
        table_[0].Sound = tone_;
        Open(0);
        QTRY_VERIFY(PulseServer::Playing(kToneFormat));
        // A looping sound has no end to count down to, so its timer stays off. Even ticks given by
        // hand, 400 against the 60 of a one-minute sound, must not stop it.
        QVERIFY(!tip_->SoundTimer.isActive());
        for (int second = 0; second < 400; ++second) {
            tip_->SoundTick();
        }
        QCOMPARE(PulseServer::Streams(), 1);
        tip_->close();  // the close box
        QTRY_COMPARE(PulseServer::Streams(), 0);
        // Closing also writes back through the host: no notice is shown any more, and the record
        // is no longer marked as showing one.
        QCOMPARE(tipIndex_, -1);
        QCOMPARE(table_[0].TipShown, 0);
    }

    void cancelledAtTwelve() {
        StartLogind();
        table_[0] = Alarm(30, ShutdownAction);
        Open(0);
        QVERIFY(tip_->CountdownTimer.isActive());
        // Integer division gives 94; a plain notice has its label at 15.
        QCOMPARE(tip_->LabTip->y(), (279 - 90) / 2);
        // The countdown starts at 30, so 18 ticks leave 12, in the button as well as in the text.
        for (int second = 0; second < 18; ++second) {
            tip_->CountdownTick();
        }
        QCOMPARE(tip_->CmdTip->text(), QStringLiteral("取消 (12)"));
        QCOMPARE(tip_->LabTip->text(), QStringLiteral("计算机即将在 12 秒后关闭！"));
        QVERIFY(tip_->LabTip->alignment() & Qt::AlignHCenter);
        QTest::mouseClick(tip_->CmdTip, Qt::LeftButton);
        QTRY_VERIFY(!tip_);
        QTRY_COMPARE(PulseServer::Streams(), 0);
        // Compares the full call list and not PowerCalls: after a cancel logind must not even have
        // been asked whether the action is allowed.
        QCOMPARE(logind_->Calls(), QStringList());
        QCOMPARE(tipIndex_, -1);
    }

    // Column conventions: "-" as parameters means that no logind is started at all, while an empty
    // string starts the template with its defaults. An empty call expects no request to reach
    // logind, and an empty message expects no warning box.
    void countdownEnds_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("powerOff");  // logind's PowerOff, when not the template's
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("message");
        QTest::newRow("shut down") << 1 << ""
                                   << ""
                                   << "PowerOff(true)"
                                   << "";
        QTest::newRow("lock") << 3 << ""
                              << ""
                              << "LockSession(auto)"
                              << "";
        QTest::newRow("power off") << 4 << ""
                                   << ""
                                   << "PowerOff(true)"
                                   << "";
        // Refused at the question already, so PowerOff is never requested. In the denied rows
        // further down the request does go out and the error comes back from it.
        QTest::newRow("power off refused") << 4 << R"({"CanPowerOff": "no"})"
                                           << ""
                                           << ""
                                           << "Power off PC error";
        QTest::newRow("restart refused") << 5 << R"({"CanReboot": "no"})"
                                         << ""
                                         << ""
                                         << "Reboot PC error";
        QTest::newRow("nobody to shut down") << 1 << "-"
                                             << ""
                                             << ""
                                             << "无法关闭计算机：会话管理器和 logind 都没有应答。";
        // Allowed, then refused when the user did not authenticate: logind said
        // so, and no session manager was asked.
        QTest::newRow("power off allowed, then denied")
            << 4 << R"({"CanPowerOff": "challenge"})" << kDenied << "PowerOff(true)"
            << "无法关闭计算机：Interactive authentication required.";
        QTest::newRow("shut down denied") << 1 << "" << kDenied << "PowerOff(true)"
                                          << "无法关闭计算机：Interactive authentication required.";
    }
    void countdownEnds() {
        QFETCH(int, action);
        QFETCH(QString, parameters);
        QFETCH(QString, powerOff);
        QFETCH(QString, call);
        QFETCH(QString, message);
        if (parameters != "-") {
            StartLogind(parameters);
        }
        // Replaces the template's own PowerOff, so it has to follow StartLogind. A row that sets
        // powerOff must therefore not have "-" as its parameters, or logind_ would be null here.
        if (!powerOff.isEmpty()) {
            QVERIFY(logind_->AddMethod("org.freedesktop.login1.Manager", "PowerOff", "b", "",
                                       powerOff));
        }
        table_[0] = Alarm(30, action, PlayInLoop);
        Open(0);
        QTRY_COMPARE(PulseServer::Streams(), 1);
        // 29 ticks bring the countdown to 1 with nothing requested yet; the 30th, below, closes
        // the notice and starts the action.
        for (int second = 0; second < 29; ++second) {
            tip_->CountdownTick();
        }
        QCOMPARE(tip_->CmdTip->text(), QStringLiteral("取消 (1)"));
        if (logind_) {
            QCOMPARE(PowerCalls(*logind_), QStringList());
        }
        tip_->CountdownTick();
        QTRY_VERIFY(!tip_);
        QTRY_COMPARE(PulseServer::Streams(), 0);
        // The action may finish after the notice is gone. Its logged outcome is the sign that it
        // has ended, so the calls and the box are looked at after that.
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, 15000);
        if (logind_) {
            QCOMPARE(PowerCalls(*logind_), call.isEmpty() ? QStringList() : QStringList{call});
        }
        QMessageBox* box = ShownBox();
        QCOMPARE(box ? box->text() : QString(), message);
        if (box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Quorv Clock"));
            QCOMPARE(box->icon(), QMessageBox::Warning);
            // Closed here, or ShownBox would find it again in the next row.
            box->close();
        }
    }

    // The action's request waits for logind, which asks the user for a password,
    // or for a session bus that has stopped answering: the face goes on
    // presenting its frames meanwhile, and the action is done when logind answers.
    void faceGoesOnWhileTheActionWaits_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("sessionBusStopped");
        QTest::addColumn<int>("frames");  // at least, before the answer
        QTest::addColumn<QString>("call");
        QTest::newRow("power off answered after 8 s") << 4 << false << 5 << "PowerOff(true)";
        QTest::newRow("shut down answered after 8 s") << 1 << false << 5 << "PowerOff(true)";
        QTest::newRow("lock, session bus stopped") << 3 << true << 2 << "LockSession(auto)";
    }
    void faceGoesOnWhileTheActionWaits() {
        QFETCH(int, action);
        QFETCH(bool, sessionBusStopped);
        QFETCH(int, frames);
        QFETCH(QString, call);
        RunningClock clock;
        StartLogind(R"({"CanPowerOff": "challenge"})");
        // Holds back the reply for 8 seconds, which gives the face time to present the frames
        // counted below before the action can end.
        QVERIFY(logind_->AddMethod("org.freedesktop.login1.Manager", "PowerOff", "b", "",
                                   "import time\ntime.sleep(8)"));
        // Waits for the first frame, so that the count below starts from a face that is already
        // running.
        QTRY_VERIFY(clock.App->Window->FramesPresented() > 0);
        table_[0] = Alarm(30, action);
        Open(0);
        for (int second = 0; second < 29; ++second) {
            tip_->CountdownTick();
        }
        // Stopped just before the last tick, so opening the notice and counting down still had a
        // working bus. SIGSTOP freezes the process without closing its connections: callers get no
        // error, just no answer.
        if (sessionBusStopped) {
            buses_.Session().Signal(SIGSTOP);
        }
        const std::uint64_t before = clock.App->Window->FramesPresented();
        tip_->CountdownTick();
        QTRY_VERIFY(!tip_);
        QTRY_VERIFY_WITH_TIMEOUT(
            clock.App->Window->FramesPresented() >= before + std::uint64_t(frames), 10000);
        // The frames count only if they came while the action was still waiting, so there must be
        // no outcome yet.
        QCOMPARE(outcomes, QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, 20000);
        // Resumed after the outcome has arrived, which shows that locking completes while the
        // session bus is still silent. Later tests need the bus running again.
        if (sessionBusStopped) {
            buses_.Session().Signal(SIGCONT);
        }
        QCOMPARE(outcomes.constFirst(), QStringLiteral("action %1 outcome 0 ").arg(action));
        QCOMPARE(ShownBox(), nullptr);
        QCOMPARE(PowerCalls(*logind_), QStringList{call});
    }

    // A plain alarm drops a countdown; a countdown with another sound starts
    // again from 30 and changes the sound.
    void takenOver() {
        StartLogind();
        table_[0] = Alarm(30, RebootAction);
        table_[1] = Alarm(31, ShowNotice);
        table_[2] = Alarm(32, ShutdownAction);
        table_[2].Sound = tone_;
        Open(0);
        QTRY_VERIFY(PulseServer::Playing(kBuiltinFormat));
        // Ten ticks bring the reboot countdown to 20, so that a restart from 30 can be told from
        // one that just goes on.
        for (int second = 0; second < 10; ++second) {
            tip_->CountdownTick();
        }
        // With a notice already open, ProcessAlarm asks for a refill instead of a new window and
        // moves the shared index; ShowTip then reads the new record into the same window, as the
        // title's 07:31 shows.
        QCOMPARE(ProcessAlarm(table_, 1, tipIndex_).What, AlarmDispatch::RefillNotice);
        tip_->ShowTip();
        QVERIFY(!tip_->CountdownTimer.isActive());
        QCOMPARE(tip_->LabTip->text(), QStringLiteral("该喝水了 & 休息一下"));
        QCOMPARE(tip_->LabTip->y(), 15);
        QCOMPARE(tip_->CmdTip->text(), QStringLiteral("确定"));
        QCOMPARE(tip_->windowTitle(), QStringLiteral("时钟名称： Default  -  定时： 07:31"));

        QCOMPARE(ProcessAlarm(table_, 2, tipIndex_).What, AlarmDispatch::RefillNotice);
        tip_->ShowTip();
        QTRY_VERIFY(PulseServer::Playing(kToneFormat));
        // One stream in all: the tone has replaced the built-in sound and does not play beside it.
        QTRY_COMPARE(PulseServer::Streams(), 1);
        // One tick gives 29, so the count began again at 30. Going on from the dropped reboot
        // countdown would have given 19.
        tip_->CountdownTick();
        QCOMPARE(tip_->CmdTip->text(), QStringLiteral("取消 (29)"));
        QCOMPARE(tip_->PlayingSound(), tone_);
        QCOMPARE(PowerCalls(*logind_), QStringList());
    }

    // An own sound that cannot be played rings the built-in one, which the sound
    // path then names.
    void unplayableSoundRingsTheBuiltIn() {
        const QString fifo = dir_.filePath("fifo.wav");
        // A named pipe exists as a path but holds no sound, and opening one to read normally
        // blocks until something writes to it. The notice must come up and ring all the same.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        table_[0] = Alarm(30, ShowNotice);
        table_[0].Sound = fifo;
        Open(0);
        QTRY_VERIFY(PulseServer::Playing(kBuiltinFormat));
        // The path is polled too, since it changes once the own sound has failed.
        QTRY_COMPARE(tip_->PlayingSound(), dataFolder_ + "alarm.wav");
    }

  private:
    // Opens the notice for a table row on the given monitor and returns when it is exposed. The
    // index is set first because the host works on tipIndex_ itself and the notice reads its alarm
    // through it.
    void Open(int index, QRect monitor = QRect(0, 0, 1280, 1024)) {
        tipIndex_ = index;
        // The notice has no parent and deletes itself on closing, so tip_ merely watches it. The
        // last argument is the timer interval: at 24 hours no tick comes by itself during a test.
        tip_ = new AlarmNotice(
            std::make_unique<TableNoticeHost>(table_, tipIndex_, timeFormat_, monitor),
            TipSources{dataFolder_, [](const QString& path) { return PathExists(path); }, player_,
                       actions_, kNeverMs});
        tip_->show();
        // Through the guarded pointer: a notice closed meanwhile has deleted itself,
        // and Qt's own wait would read the deleted widget.
        QTRY_VERIFY(tip_ && tip_->windowHandle()->isExposed());
    }
    // Puts a logind mock on the system bus, which has to be the private one started in
    // initTestCase. The parameters are JSON for the mock's template, such as {"CanReboot": "no"}.
    void StartLogind(const QString& parameters = {}) {
        logind_ = std::make_unique<DBusMockService>(
            QDBusConnection::systemBus(), "org.freedesktop.login1", "/org/freedesktop/login1");
        QVERIFY(logind_->StartTemplate("logind", parameters));
    }

    // Members are destroyed in reverse order, so the directory outlives the buses and the sound
    // server, and the logind mock goes before the bus it is on.
    QTemporaryDir dir_;
    PrivateBuses buses_;
    PulseServer pulse_;
    std::unique_ptr<DBusMockService> logind_;
    QString tone_;
    // Taken from the source tree through the environment, so QUORV_SOURCE_DIR has to be set for
    // the built-in sound to be found.
    QString dataFolder_ = qEnvironmentVariable("QUORV_SOURCE_DIR") + "/resources/sound/";
    AlarmTable table_{};
    std::int32_t tipIndex_ = -1;
    std::int32_t timeFormat_ = 1;
    AlarmPlayerProcess player_;
    DesktopSystemActions actions_;
    QPointer<AlarmNotice> tip_;
};

// Creates the application object, runs the slots in the order they are declared and turns failures
// into the exit code. The moc include below is needed because a class with Q_OBJECT is defined in
// a source file.
QTEST_MAIN(TestAlarmNotice)
#include "test_alarm_notice.moc"

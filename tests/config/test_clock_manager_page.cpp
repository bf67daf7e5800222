// The clock manager page of a clock running in this process, on the test
// environment's X server, managing real quorv-clock processes: add, run, stop,
// delete and refresh; nothing ticked; the name box; the face drawing on while
// the page waits for other clocks; and this clock's own stop and delete, run in
// a driver process so that its end can be watched.
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

#include "app/shell_commands.h"
#include "common/clock_identity.h"
#include "config/clock_manager_page.h"
#include "config/xp_tab.h"
#include "platform/file_paths.h"
#include "platform/linux/sqlite_store.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/x11_test_client.h"
#include "settings/autorun.h"
#include "settings/clock_names.h"
#include "settings/registry.h"
#include "support/clock_process.h"
#include "support/running_clock.h"
#include "support/test_home.h"

#include <signal.h>

namespace {

namespace T = ClockManagerTexts;

const QString kClocksKey = QStringLiteral("Software\\Quorv Clock\\System");
const QString kRunning = QStringLiteral(" -- 正在运行");
const QString kNotRunning = QStringLiteral(" -- 未运行");

QString ClockKey(const QString& name) {
    return QStringLiteral("Software\\Quorv Clock\\") + name;
}

QString DriverProgram() {
    return qEnvironmentVariable("QUORV_BUILD_DIR") + QStringLiteral("/clock_manager_driver");
}

QStringList Texts(const ClockManagerPage& page) {
    QStringList texts;
    for (int i = 0; i < page.ListClock->count(); ++i) {
        texts << page.ListClock->item(i)->text();
    }
    return texts;
}

void Tick(ClockManagerPage& page, int item) {
    page.ListClock->item(item)->setCheckState(Qt::Checked);
}

QString StoredCatalogue() {
    SqliteStore store(DefaultRegistryFile());
    const std::optional<RawValue> value = store.GetValue(kClocksKey, QStringLiteral("Clocks"));
    return value ? QString::fromUtf8(value->data) : QString();
}

// xdotool as the user's mouse and keyboard.
void ClickAt(WindowHandle window, int x, int y) {
    Xdotool({"mousemove", "--window", QString::number(window), QString::number(x),
             QString::number(y), "click", "1"});
}

// The windows shown whose titles match the pattern.
QStringList ShownWindows(const QString& title) {
    return QString::fromUtf8(Xdotool({"search", "--onlyvisible", "--name", title}))
        .split(u'\n', Qt::SkipEmptyParts);
}

// Every value of a clock's key and its autostart entry's file, to compare.
QByteArray ClockTraces(const QString& name) {
    QByteArray traces;
    for (const RawNamedValue& v : SqliteStore(DefaultRegistryFile()).Values(ClockKey(name))) {
        traces += v.name.toUtf8() + '=' + v.value.data.toHex() + ';';
    }
    return traces +
           ReadAll(XdgAutostart(DefaultAutostartFolder()).EntryFile(AutorunValueName(name)));
}

// The longest time the event loop went without running a timer, while it runs.
class LoopGaps : public QObject {
  public:
    LoopGaps() {
        clock_.start();
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, this,
                         [this] { longest_ = std::max(longest_, clock_.restart()); });
        timer_.start();
    }
    qint64 Longest() const { return longest_; }

  private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 longest_ = 0;
};

void StoreCatalogue(const QString& text) {
    SqliteStore store(DefaultRegistryFile());
    QVERIFY(store.SetValue(kClocksKey, QStringLiteral("Clocks"), {REG_SZ, text.toUtf8()}));
}

}  // namespace

class TestClockManagerPage : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        // Every test starts from an empty home.
        QVERIFY2(EmptyTestHome(), "run it through ctest, which gives it a home of its own");
    }
    // The clocks the page started are nobody's children here: closed by their windows.
    void cleanup() {
        for (const char* name : {"Beijing", "London"}) {
            if (const WindowHandle window =
                    windows_.FindWindow(kClockClass, Caption(QString::fromLatin1(name)))) {
                windows_.CloseAndWait(window, std::chrono::seconds(10));
            }
        }
    }

    void addRunStopDeleteAndRefresh() {
        RunningClock own(QString::fromUtf16(kDefaultClockName));
        ClockManagerPage& page = OpenedPage(own);
        QCOMPARE(page.CombTimeZone->count(), 97);
        QCOMPARE(page.CombTimeZone->currentIndex(), own.App->TimeZoneIndex);
        QCOMPARE(Texts(page), QStringList{"Default" + kRunning});

        // Added with the blanks around its name trimmed, started and shown running.
        page.TxtDisplayName->setText(QStringLiteral("  Beijing "));
        page.CombTimeZone->setCurrentIndex(74);
        const QStringList running{"Default" + kRunning, "Beijing" + kRunning};
        QCOMPARE(ListAfter(page, T::kAdd, running), running);
        const WindowHandle beijing = WaitForWindow(windows_, Caption("Beijing"));
        QVERIFY(beijing != 0);
        QCOMPARE(StoredCatalogue(), QStringLiteral("{Beijing}"));
        QCOMPARE(
            own.App->Reg.ReadRegValue("HKEY_CURRENT_USER\\" + ClockKey("Beijing"), "TimeZoneIndex")
                .AsNumber(),
            74);

        // Stopped: its own exit saved its whole record, and it stays catalogued.
        pid_t pid = PidOf(beijing);
        Tick(page, 1);
        const QStringList stopped{"Default" + kRunning, "Beijing" + kNotRunning};
        QCOMPARE(ListAfter(page, T::kStop, stopped), stopped);
        QTRY_VERIFY_WITH_TIMEOUT(Ended(pid), kClockStartTimeoutMs);
        QCOMPARE(SqliteStore(DefaultRegistryFile()).Values(ClockKey("Beijing")).size(), 25);
        QCOMPARE(StoredCatalogue(), QStringLiteral("{Beijing}"));

        Tick(page, 1);
        QCOMPARE(ListAfter(page, T::kRun, running), running);

        // Deleted: closed, its exit save landed before its key went, and the key
        // does not come back.
        pid = PidOf(WaitForWindow(windows_, Caption("Beijing")));
        Tick(page, 1);
        const QStringList deleted{"Default" + kRunning};
        QCOMPARE(ListAfter(page, T::kDelete, deleted), deleted);
        QCOMPARE(windows_.FindWindow(kClockClass, Caption("Beijing")), 0u);
        // The delete waited for its lock, which the kernel lets go of a moment
        // before the process is reported ended (in the sanitized build, after the
        // leak check too).
        QTRY_VERIFY_WITH_TIMEOUT(Ended(pid), kClockStartTimeoutMs);
        QVERIFY(!SqliteStore(DefaultRegistryFile()).KeyExists(ClockKey("Beijing")));
        QCOMPARE(StoredCatalogue(), QString());
        QVERIFY(!XdgAutostart(DefaultAutostartFolder()).ReadEntry(AutorunValueName("Beijing")));
        QCOMPARE(own.App->Dialog.isNull(), false);

        // Refreshed at once, with what another program changed meanwhile.
        StoreCatalogue(QStringLiteral("{London}{Paris}"));
        ClockProcess london({QStringLiteral("London")});
        QVERIFY(WaitForWindow(windows_, Caption("London")) != 0);
        page.CmdTimeZoneButtons[T::kRefresh]->click();
        QVERIFY(!page.Waiting());
        QCOMPARE(Texts(page),
                 QStringList({"Default" + kRunning, "London" + kRunning, "Paris" + kNotRunning}));
    }

    void nothingTickedChangesNothing_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("delete") << int(T::kDelete);
        QTest::newRow("run") << int(T::kRun);
        QTest::newRow("stop") << int(T::kStop);
    }
    void nothingTickedChangesNothing() {
        QFETCH(int, command);
        StoreCatalogue(QStringLiteral("{London}{Paris}"));
        ClockProcess london({QStringLiteral("London")});
        const WindowHandle window = WaitForWindow(windows_, Caption("London"));
        QVERIFY(window != 0);
        RunningClock own(QString::fromUtf16(kDefaultClockName));
        ClockManagerPage& page = OpenedPage(own);
        const QStringList before = Texts(page);
        const QByteArray store = ReadAll(DefaultRegistryFile());
        page.CmdTimeZoneButtons[static_cast<std::size_t>(command)]->click();
        QTRY_VERIFY(!page.Waiting());
        QCOMPARE(Texts(page), before);
        QCOMPARE(ReadAll(DefaultRegistryFile()), store);
        QCOMPARE(windows_.FindWindow(kClockClass, Caption("London")), window);
        QCOMPARE(windows_.FindWindows(kClockClass, Caption("Paris")).size(), 0);
    }

    void nameBoxSelectsOnFocusAndDropsBraces() {
        RunningClock own(QString::fromUtf16(kDefaultClockName));
        ClockManagerPage& page = OpenedPage(own);
        QLineEdit* box = page.TxtDisplayName;
        QCOMPARE(box->text(), QStringLiteral("Beijing"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QTRY_COMPARE(box->selectedText(), QStringLiteral("Beijing"));
        QTest::keyClicks(box, QStringLiteral("{New}} {York"));
        QCOMPARE(box->text(), QStringLiteral("New York"));
        QTest::keyClicks(box, QString(70, u'x'));
        QCOMPARE(box->text().size(), 64);
    }

    // A click on an item's box ticks it; a click on its text only highlights it,
    // and the highlighted item plays no part.
    void ticksComeFromTheCheckBoxes() {
        StoreCatalogue(QStringLiteral("{London}{Paris}"));
        RunningClock own(QString::fromUtf16(kDefaultClockName));
        ClockManagerPage& page = OpenedPage(own);
        QListWidget* list = page.ListClock;
        const auto at = [list](int item, int x) {
            const QRect place = list->visualItemRect(list->item(item));
            return QPoint(place.left() + x, place.center().y());
        };
        const int box = list->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 4;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(1, box));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(2, 120));
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
        QCOMPARE(list->item(2)->checkState(), Qt::Unchecked);
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(page.Rules().Ticked, std::vector<bool>({false, true, false}));
        page.CmdTimeZoneButtons[T::kDelete]->click();
        QTRY_VERIFY(!page.Waiting());
        QCOMPARE(StoredCatalogue(), QStringLiteral("{Paris}"));
        QCOMPARE(Texts(page), QStringList({"Default" + kRunning, "Paris" + kNotRunning}));
    }

    // A clock that does not answer its close keeps the page waiting its whole
    // second, twice; meanwhile the dialog's own clock goes on drawing its face.
    void faceDrawsWhileThePageWaits() {
        StoreCatalogue(QStringLiteral("{Frozen}"));
        x11_test::ForeignWindow frozen;
        frozen.SetClass("quorv-clock", kClockClass.toLatin1());
        frozen.SetProperty("_NET_WM_NAME", "UTF8_STRING", Caption("Frozen").toUtf8());
        frozen.AcceptDelete();
        frozen.Map();
        QTRY_VERIFY(frozen.Managed());
        RunningClock own(QString::fromUtf16(kDefaultClockName));
        ClockManagerPage& page = OpenedPage(own);
        QTRY_VERIFY(own.App->Window->FramesPresented() > 0);
        const std::uint64_t frames = own.App->Window->FramesPresented();
        for (int round = 0; round < 2; ++round) {
            Tick(page, 1);
            QElapsedTimer click;
            click.start();
            page.CmdTimeZoneButtons[T::kStop]->click();
            QVERIFY2(click.elapsed() < 500, qPrintable(QString::number(click.elapsed())));
            QVERIFY(page.Waiting());
            QTRY_VERIFY_WITH_TIMEOUT(!page.Waiting(), 3000);
            QVERIFY(click.elapsed() >= 1000);
            QCOMPARE(Texts(page).at(1), "Frozen" + kRunning);
        }
        QVERIFY(own.App->Window->FramesPresented() > frames);
    }

    // Another clock whose settings dialog shows its modal colour dialog still
    // ends when stopped from here, saving its settings.
    void stopEndsAClockShowingItsColourDialog() {
        StoreCatalogue(QStringLiteral("{北京}"));
        ClockProcess beijing({QStringLiteral("北京")});
        const WindowHandle face = WaitForWindow(windows_, Caption("北京"));
        QVERIFY(face != 0);
        const pid_t pid = PidOf(face);
        // Its settings by Page Up on its face, which has the keyboard once the
        // window manager made it active (the face's middle may be transparent,
        // so no click there), then the tab "外观" and the first colour's "...".
        const QString dialogTitle = QStringLiteral("^Quorv Clock 设置$");
        QVERIFY(windows_.BringToFront(face));
        QTRY_COMPARE_WITH_TIMEOUT(x11_.ActiveWindow(), face, kClockStartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(x11_.InputFocus(), face, kClockStartTimeoutMs);
        Xdotool({"key", "Prior"});
        QTRY_COMPARE_WITH_TIMEOUT(ShownWindows(dialogTitle).size(), 1, kClockStartTimeoutMs);
        const WindowHandle dialog = ShownWindows(dialogTitle).constFirst().toUInt();
        const QString colourTitle = QStringLiteral("^(Select Color|选择颜色)$");
        QVERIFY(QTest::qWaitFor(
            [&] {
                ClickAt(dialog, 8 + 81 + 42, 24);
                ClickAt(dialog, 20 + 308 + 10, 42 + 147 + 10);
                return QTest::qWaitFor([&] { return ShownWindows(colourTitle).size() == 1; }, 1000);
            },
            kClockStartTimeoutMs));

        RunningClock own(QString::fromUtf16(kDefaultClockName));
        ClockManagerPage& page = OpenedPage(own);
        QCOMPARE(Texts(page).at(1), "北京" + kRunning);
        Tick(page, 1);
        page.CmdTimeZoneButtons[T::kStop]->click();
        QTRY_VERIFY_WITH_TIMEOUT(Ended(pid), kClockStartTimeoutMs);
        QCOMPARE(SqliteStore(DefaultRegistryFile()).Values(ClockKey("北京")).size(), 25);
        QCOMPARE(StoredCatalogue(), QStringLiteral("{北京}"));
    }

    // A clock that does not answer (stopped by SIGSTOP) is not deleted: the user
    // is told which, and its entry, key and autostart entry stay, also after it
    // goes on and ends by itself. Meanwhile the face and the dialog run on.
    void deleteKeepsAClockThatDoesNotAnswer() {
        StoreCatalogue(QStringLiteral("{Beijing}"));
        {
            // Its first run leaves its key and its autostart entry.
            ClockProcess first({QStringLiteral("Beijing")});
            const WindowHandle window = WaitForWindow(windows_, Caption("Beijing"));
            QVERIFY(window != 0);
            QVERIFY(windows_.CloseAndWait(window, std::chrono::seconds(10)));
            QVERIFY(first.EndsWith(0));
        }
        const QByteArray before = ClockTraces("Beijing");
        QVERIFY(before.contains("[Desktop Entry]"));
        ClockProcess beijing({QStringLiteral("Beijing")});
        const WindowHandle window = WaitForWindow(windows_, Caption("Beijing"));
        QVERIFY(window != 0);
        const pid_t pid = PidOf(window);
        beijing.Signal(SIGSTOP);

        RunningClock own(QString::fromUtf16(kDefaultClockName));
        ClockManagerPage& page = OpenedPage(own);
        QTRY_VERIFY(own.App->Window->FramesPresented() > 0);
        const std::uint64_t frames = own.App->Window->FramesPresented();
        // The message is answered from inside its own loop.
        QString told;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->windowTitle() + u'|' + box->text();
                box->accept();
            }
        });
        answer.start(50);
        const LoopGaps gaps;
        Tick(page, 1);
        page.CmdTimeZoneButtons[T::kDelete]->click();
        QVERIFY(page.Waiting());
        QVERIFY(!page.CmdTimeZoneButtons[T::kRefresh]->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), kClockStartTimeoutMs);
        QVERIFY2(gaps.Longest() < 500, qPrintable(QString::number(gaps.Longest())));
        QVERIFY(own.App->Window->FramesPresented() >= frames + 5);
        QCOMPARE(told, "Quorv Clock Error|" + NotAnsweringMessage({"Beijing"}));
        QTRY_VERIFY(!page.Waiting());
        QCOMPARE(Texts(page), QStringList({"Default" + kRunning, "Beijing" + kRunning}));
        QVERIFY(page.CmdTimeZoneButtons[T::kDelete]->isEnabled());
        QCOMPARE(StoredCatalogue(), QStringLiteral("{Beijing}"));
        QCOMPARE(ClockTraces("Beijing"), before);

        // It goes on, takes the close it was sent and ends, saving as before.
        beijing.Signal(SIGCONT);
        QVERIFY(beijing.EndsWith(0));
        QVERIFY(Ended(pid));
        QCOMPARE(StoredCatalogue(), QStringLiteral("{Beijing}"));
        QCOMPARE(ClockTraces("Beijing"), before);
    }

    // This clock ticked with another: the other is handled first, then this
    // clock's record is saved (stop) or dropped unsaved with its key (delete),
    // and the process ends.
    void ownClockEndsTheProcess_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("stop") << int(T::kStop);
        QTest::newRow("delete") << int(T::kDelete);
    }
    void ownClockEndsTheProcess() {
        QFETCH(int, command);
        StoreCatalogue(QStringLiteral("{Home}{Other}"));
        ClockProcess other({QStringLiteral("Other")});
        const WindowHandle otherWindow = WaitForWindow(windows_, Caption("Other"));
        QVERIFY(otherWindow != 0);
        const pid_t otherPid = PidOf(otherWindow);
        ClockProcess home({QStringLiteral("Home"), QString::number(command), QStringLiteral("Home"),
                           QStringLiteral("Other")},
                          ClockEnvironment(), DriverProgram());
        QVERIFY(home.EndsWith(0));
        QTRY_VERIFY(Ended(otherPid));
        SqliteStore store(DefaultRegistryFile());
        XdgAutostart autostart(DefaultAutostartFolder());
        if (command == T::kStop) {
            QCOMPARE(StoredCatalogue(), QStringLiteral("{Home}{Other}"));
            QCOMPARE(store.GetValue(ClockKey("Home"), "ClockRadius"),
                     std::optional<RawValue>({REG_DWORD, QByteArray("\x4d\0\0\0", 4)}));
            QCOMPARE(store.Values(ClockKey("Other")).size(), 25);
        } else {
            QCOMPARE(StoredCatalogue(), QString());
            QVERIFY(!store.KeyExists(ClockKey("Home")));
            QVERIFY(!store.KeyExists(ClockKey("Other")));
            QVERIFY(!autostart.ReadEntry(AutorunValueName("Home")));
            QVERIFY(!autostart.ReadEntry(AutorunValueName("Other")));
        }
    }

    // Only with QUORV_SCREENSHOT_DIR set: the page with clocks running and not.
    void screenshot() {
        const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            QSKIP("QUORV_SCREENSHOT_DIR not set");
        }
        StoreCatalogue(QStringLiteral("{Beijing}{London}{New York}"));
        ClockProcess london({QStringLiteral("London")});
        QVERIFY(WaitForWindow(windows_, Caption("London")) != 0);
        RunningClock own(QString::fromUtf16(kDefaultClockName));
        ClockManagerPage& page = OpenedPage(own);
        own.App->Dialog->raise();
        Tick(page, 2);
        page.ListClock->setCurrentRow(1);
        QApplication::processEvents();
        QTest::qWait(200);  // the window manager's frame drawn
        QCOMPARE(QProcess::execute(QStringLiteral("import"),
                                   {QStringLiteral("-window"), QStringLiteral("root"),
                                    QDir(dir).filePath(QStringLiteral("clock-manager.png"))}),
                 0);
    }

  private:
    ClockManagerPage& OpenedPage(RunningClock& clock) {
        clock.App->ProgramFile = ClockProgram();
        // Found by the catalogue, as when the user opens the dialog from it.
        [&] { QVERIFY(WaitForWindow(windows_, Caption(clock.App->ClockName)) != 0); }();
        OpenConfigDialog(*clock.App);
        ConfigDialog* dialog = clock.App->Dialog.data();
        [&] { QVERIFY(dialog && QTest::qWaitForWindowActive(dialog)); }();
        // The tab "添加时钟".
        QTest::mouseClick(&dialog->Tabs(), Qt::LeftButton, {}, QPoint(81 * 2 + 42, 14));
        auto* page = dialog->PicConfig(kPageClockManager).findChild<ClockManagerPage*>();
        [&] { QVERIFY(page && page->isVisible()); }();
        return *page;
    }

    // The list after the command's wait, which normally ends by what it waited
    // for, well within its second. On a machine too busy for that the list was
    // rightly shown before the other clock was ready: it is refreshed until it
    // shows `expected`, so that the checks after still hold.
    QStringList ListAfter(ClockManagerPage& page, int command, const QStringList& expected) {
        QElapsedTimer timer;
        timer.start();
        page.CmdTimeZoneButtons[static_cast<std::size_t>(command)]->click();
        if (!QTest::qWaitFor([&page] { return !page.Waiting(); }, 3000)) {
            return {QStringLiteral("still waiting")};
        }
        if (timer.elapsed() >= 1000) {
            qWarning("the other clock took %lld ms", static_cast<long long>(timer.elapsed()));
            (void)QTest::qWaitFor(
                [&] {
                    page.CmdTimeZoneButtons[T::kRefresh]->click();
                    return Texts(page) == expected;
                },
                10000);
        }
        return Texts(page);
    }

    pid_t PidOf(WindowHandle window) {
        const QList<std::uint32_t> pid = x11_.Items(window, "_NET_WM_PID");
        return pid.size() == 1 ? pid_t(pid.first()) : 0;
    }

    X11ClockWindows windows_;
    x11_test::ForeignWindow x11_;
};

// The window class other clocks find this process's clock by, set before the
// application exists, as start-up does.
int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QString::fromUtf16(kClockWindowClass));
    QApplication app(argc, argv);
    TestClockManagerPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_clock_manager_page.moc"

// The clock manager page's rules without a screen: the list texts, which entry
// is this clock's own, which ticked entries each command acts on and in what
// order the catalogue's operations and this clock's exit run.
#include <QTest>

#include "config/clock_manager_rules.h"

namespace {

// A catalogue as given, and every call the rules make, in order.
class RecordingHost : public ClockManagerHost {
  public:
    QString Name = QStringLiteral("Home");
    // Entries as the next load finds them: name, window (0 when not running).
    QList<std::pair<QString, std::uint32_t>> Stored;
    QStringList Shown;  // clocks whose windows are on the display
    QStringList Alive;  // clocks whose processes have not ended
    bool AddStarts = true;
    QStringList Calls;

    const QString& ClockName() const override { return Name; }
    const ClockCatalogue& Catalogue() const override { return catalogue_; }
    void LoadCatalogue() override {
        catalogue_ = ClockCatalogue{};
        catalogue_.Entries[0].Name = QStringLiteral("Default");
        catalogue_.CatalogueCount = 0;
        for (const auto& [name, window] : Stored) {
            catalogue_.Entries[static_cast<std::size_t>(catalogue_.CatalogueCount)] = {name,
                                                                                       window};
            ++catalogue_.CatalogueCount;
        }
        Calls << QStringLiteral("load");
    }
    bool AddClock(const QString& typedName, std::int32_t zone) override {
        Calls << QStringLiteral("add %1 %2").arg(typedName).arg(zone);
        return AddStarts;
    }
    void RemoveClock(const QString& name) override { Calls << "remove " + name; }
    bool ClockEnded(const QString& name) override { return !Alive.contains(name); }
    void ReportNotAnswering(const QStringList& names) override {
        Calls << "tell " + names.join(u',');
    }
    void StartClock(const QString& name) override { Calls << "start " + name; }
    void CloseClockWindow(std::uint32_t window) override {
        Calls << QStringLiteral("close %1").arg(window);
    }
    void ExitClock(bool save) override {
        Calls << (save ? QStringLiteral("exit save") : QStringLiteral("exit no save"));
    }
    void CloseOwnWindow() override { Calls << QStringLiteral("close own"); }
    bool ClockWindowShown(const QString& name) override { return Shown.contains(name); }

  private:
    ClockCatalogue catalogue_;
};

using Entries = QList<std::pair<QString, std::uint32_t>>;
using Ticks = QList<int>;

}  // namespace

class TestClockManagerRules : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void listShowsEveryEntryWithItsState() {
        RecordingHost host;
        host.Stored = {{"Default", 0}, {"Beijing", 7}, {"New York", 0}};
        ClockManagerRules rules(host);
        rules.RefreshClockList();
        QCOMPARE(rules.Items,
                 QStringList({"Default -- 未运行", "Beijing -- 正在运行", "New York -- 未运行"}));
        rules.SetTicked(1, true);
        rules.SetTicked(9, true);  // no such item
        QCOMPARE(rules.Ticked, std::vector<bool>({false, true, false}));
        rules.RefreshClockList();
        QCOMPARE(rules.Ticked, std::vector<bool>(3, false));
    }

    // Each command loads the catalogue again and takes the ticks as positions in it.
    void commandsActOnTheTickedEntries_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<Ticks>("ticks");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("ends");
        const Entries clocks{{"Default", 5}, {"Home", 6}, {"London", 0}, {"Paris", 8}};
        QTest::newRow("delete nothing ticked")
            << "delete" << clocks << Ticks{} << QStringList{"load"} << false;
        QTest::newRow("run nothing ticked")
            << "run" << clocks << Ticks{} << QStringList{"load"} << false;
        QTest::newRow("stop nothing ticked")
            << "stop" << clocks << Ticks{} << QStringList{"load"} << false;
        // Closed, and removed once they have ended (here at once).
        QTest::newRow("delete others")
            << "delete" << clocks << Ticks{2, 3}
            << QStringList{"load", "close 8", "remove London", "remove Paris"} << false;
        // The others first, then this clock leaves without a save.
        QTest::newRow("delete own with others")
            << "delete" << clocks << Ticks{0, 1, 3}
            << QStringList{"load",         "close 5",      "close 8",     "remove Default",
                           "remove Paris", "exit no save", "remove Home", "close own"}
            << true;
        QTest::newRow("stop own with others")
            << "stop" << clocks << Ticks{1, 2, 3}
            << QStringList{"load", "close 8", "exit save", "close own"} << true;
        QTest::newRow("run starts running clocks again")
            << "run" << clocks << Ticks{0, 2}
            << QStringList{"load", "start Default", "start London"} << false;
        // Exact after trimming: another letter case is another entry.
        QTest::newRow("own name trimmed")
            << "stop" << Entries{{"Default", 0}, {" Home ", 6}} << Ticks{1}
            << QStringList{"load", "exit save", "close own"} << true;
        QTest::newRow("own name in other case")
            << "delete" << Entries{{"Default", 0}, {"home", 6}} << Ticks{1}
            << QStringList{"load", "close 6", "remove home"} << false;
        // Entries no clock can run under (stored by another tool): never started
        // or closed, whatever window has their title; a delete takes only the
        // entry (RemoveClock builds no key from it).
        const Entries unrunnable{{"Default", 0}, {"System\\", 9}, {"a\\b", 0}, {"System", 0}};
        for (const QString command : {"run", "stop"}) {
            QTest::newRow(qPrintable(command + " unrunnable"))
                << command << unrunnable << Ticks{1, 2, 3} << QStringList{"load"} << false;
        }
        QTest::newRow("delete unrunnable")
            << "delete" << unrunnable << Ticks{1, 2, 3}
            << QStringList{"load", "remove System\\", "remove a\\b", "remove System"} << false;
        // One clock fewer since the list was shown: the last tick points nowhere.
        QTest::newRow("catalogue shrank")
            << "run" << Entries{{"Default", 0}, {"London", 0}} << Ticks{1, 3}
            << QStringList{"load", "start London"} << false;
    }
    void commandsActOnTheTickedEntries() {
        QFETCH(QString, command);
        QFETCH(Entries, stored);
        QFETCH(Ticks, ticks);
        QFETCH(QStringList, calls);
        QFETCH(bool, ends);
        RecordingHost host;
        ClockManagerRules rules(host);
        host.Stored = {{"Default", 0}, {"Home", 0}, {"London", 0}, {"Paris", 0}};
        rules.RefreshClockList();
        for (int tick : ticks) {
            rules.SetTicked(tick, true);
        }
        host.Stored = stored;
        host.Calls.clear();
        const ManagerWait wait = command == "delete" ? rules.Delete()
                                 : command == "run"  ? rules.Run()
                                                     : rules.Stop();
        QCOMPARE(host.Calls, calls);
        QCOMPARE(wait.ProcessEnds, ends);
    }

    // The page waits for what the command changed: started clocks to show, closed
    // ones to go; a refused addition and an empty command have nothing to wait for.
    void waitsForTheWindowsTheCommandChanged() {
        RecordingHost host;
        host.Stored = {{"Default", 0}, {"London", 4}, {"Paris", 0}};
        ClockManagerRules rules(host);
        rules.RefreshClockList();

        const ManagerWait added = rules.Add(QStringLiteral("  Tokyo "), 74);
        QCOMPARE(host.Calls.last(), QStringLiteral("add   Tokyo  74"));
        QCOMPARE(added.AwaitShown, QStringList{"Tokyo"});
        QVERIFY(!rules.WaitOver(added));
        host.Shown << "Tokyo";
        QVERIFY(rules.WaitOver(added));
        host.AddStarts = false;
        QVERIFY(rules.Add(QStringLiteral("Tokyo"), 74).AwaitShown.isEmpty());

        rules.SetTicked(1, true);
        rules.SetTicked(2, true);
        const ManagerWait stopped = rules.Stop();  // Paris does not run: nothing to close
        QCOMPARE(stopped.AwaitGone, QStringList{"London"});
        host.Shown << "London";
        QVERIFY(!rules.WaitOver(stopped));
        host.Shown.removeAll("London");
        QVERIFY(rules.WaitOver(stopped));
        QVERIFY(rules.WaitOver(ManagerWait{}));
    }

    // A delete removes a clock it closed only once its process has ended; one
    // that does not end within the bound is named to the user and kept. This
    // clock, ticked too, goes after them.
    void deleteRemovesOnlyClocksThatEnded_data() {
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("ends while waited for")
            << true << QStringList{"remove Paris", "exit no save", "remove Home", "close own"};
        QTest::newRow("does not end")
            << false << QStringList{"tell Paris", "exit no save", "remove Home", "close own"};
    }
    void deleteRemovesOnlyClocksThatEnded() {
        QFETCH(bool, ends);
        QFETCH(QStringList, calls);
        RecordingHost host;
        host.Stored = {{"Default", 0}, {"Home", 6}, {"Paris", 8}};
        host.Alive = {"Paris"};
        ClockManagerRules rules(host);
        rules.RefreshClockList();
        rules.SetTicked(1, true);
        rules.SetTicked(2, true);
        host.Calls.clear();
        const ManagerWait wait = rules.Delete();
        QCOMPARE(host.Calls, QStringList({"load", "close 8"}));
        QCOMPARE(wait.AwaitEnded, QStringList{"Paris"});
        QVERIFY(!wait.ProcessEnds);
        QVERIFY(!rules.WaitOver(wait));
        if (ends) {
            host.Alive.clear();
            QVERIFY(rules.WaitOver(wait));
        }
        host.Calls.clear();
        QVERIFY(rules.FinishDelete(wait).ProcessEnds);
        QCOMPARE(host.Calls, calls);
    }

    void nameBoxDropsBraces() {
        for (char32_t code : {U'{', U'}'}) {
            QVERIFY(!ClockManagerRules::AcceptsNameKey(code));
        }
        for (char32_t code : {U'a', U' ', U'\\', U'北', U'\b', U'['}) {
            QVERIFY(ClockManagerRules::AcceptsNameKey(code));
        }
    }
};

QTEST_GUILESS_MAIN(TestClockManagerRules)
#include "test_clock_manager_rules.moc"

/*
 * Tests finding, raising and closing windows through X11ClockWindows, using windows the tests
 * create themselves. A test gives a ForeignWindow its class and title, usually maps it, then
 * passes a class and caption to FindWindow or an id to BringToFront or CloseAndWait. An id of 0
 * means no window. Mapping is asynchronous, so tests that rely on the window manager first wait
 * until it has taken the window over.
 */
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/x11/x11_clock_windows.h"
#include "platform/x11_test_client.h"
#include "support/clock_process.h"

namespace {

using Search = X11ClockWindows::Search;
using x11_test::ForeignWindow;

}  // namespace

// Finding, raising and closing other programs' windows on the X display, with
// openbox managing them (so they sit inside its frames).
class TestClockWindows : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void findsByClassAndTitle_data() {
        QTest::addColumn<QByteArray>("instance");
        QTest::addColumn<QByteArray>("windowClass");
        QTest::addColumn<QByteArray>("netWmName");  // UTF-8; empty: not set
        QTest::addColumn<QByteArray>("wmName");     // Latin-1; empty: not set
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("found");
        const QByteArray cls = kClockClass.toLatin1();
        const QByteArray beijing = "Quorv Clock {Beijing}";
        QTest::newRow("class and title") << QByteArray("quorv-clock") << cls << beijing << beijing
                                         << "Quorv Clock {Beijing}" << true;
        QTest::newRow("title in another case") << QByteArray("quorv-clock") << cls << beijing
                                               << QByteArray() << "quorv clock {BEIJING}" << true;
        // WM_NAME holds only "?", so a hit can come from nothing but the UTF-8 property.
        QTest::newRow("UTF-8 title")
            << QByteArray("quorv-clock") << cls << QString("Quorv Clock {北京}").toUtf8()
            << QByteArray("?") << "Quorv Clock {北京}" << true;
        // In Latin-1 the ü is the single byte 0xFC, and the caption has Ü. A match therefore needs
        // both the right decoding and case folding beyond ASCII.
        QTest::newRow("only WM_NAME")
            << QByteArray("quorv-clock") << cls << QByteArray()
            << QString("Quorv Clock {Zürich}").toLatin1() << "Quorv Clock {ZÜRICH}" << true;
        // WM_NAME equals the caption here, yet the window must not be found: the older property is
        // no second chance when _NET_WM_NAME is set and differs.
        QTest::newRow("_NET_WM_NAME comes first")
            << QByteArray("quorv-clock") << cls << beijing << QByteArray("Quorv Clock {Tokyo}")
            << "Quorv Clock {Tokyo}" << false;
        QTest::newRow("another class") << QByteArray("xterm") << QByteArray("XTerm") << beijing
                                       << beijing << "Quorv Clock {Beijing}" << false;
        // WM_CLASS carries two strings, the instance and the class. The wanted name stands in the
        // first one only, which must not count.
        QTest::newRow("class only as the instance")
            << cls << QByteArray("Other") << beijing << beijing << "Quorv Clock {Beijing}" << false;
        // Titles are compared whole, without trimming.
        QTest::newRow("title with a blank more")
            << QByteArray("quorv-clock") << cls << beijing + ' ' << QByteArray()
            << "Quorv Clock {Beijing}" << false;
        QTest::newRow("another clock") << QByteArray("quorv-clock") << cls << beijing << beijing
                                       << "Quorv Clock {Beijing2}" << false;
    }
    void findsByClassAndTitle() {
        QFETCH(QByteArray, instance);
        QFETCH(QByteArray, windowClass);
        QFETCH(QByteArray, netWmName);
        QFETCH(QByteArray, wmName);
        QFETCH(QString, caption);
        QFETCH(bool, found);
        ForeignWindow window;
        window.SetClass(instance, windowClass);
        if (!netWmName.isEmpty()) {
            window.SetProperty("_NET_WM_NAME", "UTF8_STRING", netWmName);
        }
        if (!wmName.isEmpty()) {
            window.SetProperty("WM_NAME", "STRING", wmName);
        }
        window.Map();
        // Without this wait, a row that expects no match could pass merely because the manager has
        // not listed the window yet.
        QTRY_VERIFY(window.Managed());
        // Each row must give the same answer whichever way the windows are searched.
        for (Search search : {Search::Auto, Search::ClientList, Search::TreeWalk}) {
            X11ClockWindows windows({}, search);
            QVERIFY(windows.IsConnected());
            QCOMPARE(windows.FindWindow(kClockClass, caption), found ? window.Id() : 0u);
        }
    }

    // A window not yet mapped is in no manager's list, but the tree has it.
    void treeWalkFindsUnmappedWindows() {
        ForeignWindow hidden;
        hidden.SetClass("quorv-clock", kClockClass.toLatin1());
        hidden.SetProperty("_NET_WM_NAME", "UTF8_STRING", "Quorv Clock {Hidden}");
        // The searches below run once, without retrying, so the window and its properties have to
        // be at the server by now.
        hidden.Sync();
        X11ClockWindows tree({}, Search::TreeWalk);
        QCOMPARE(tree.FindWindow(kClockClass, "Quorv Clock {Hidden}"), hidden.Id());
        X11ClockWindows clients({}, Search::ClientList);
        QCOMPARE(clients.FindWindow(kClockClass, "Quorv Clock {Hidden}"), 0u);
    }

    void bringsToFront() {
        ForeignWindow first;
        ForeignWindow second;
        for (ForeignWindow* w : {&first, &second}) {
            w->SetClass("quorv-clock", kClockClass.toLatin1());
            w->Map();
            QTRY_VERIFY(w->Managed());
        }
        // Whichever window the manager made active on mapping, raising the first and then the
        // second forces at least one real change.
        X11ClockWindows windows;
        QVERIFY(windows.BringToFront(first.Id()));
        QTRY_COMPARE(first.ActiveWindow(), first.Id());
        QVERIFY(windows.BringToFront(second.Id()));
        // Asked through the first window, but the answer is the second's id: the active window
        // belongs to the display, not to the object asked.
        QTRY_COMPARE(first.ActiveWindow(), second.Id());
        // 0 is what FindWindow gives for no match, so passing that result straight on must fail.
        QVERIFY(!windows.BringToFront(0));
    }

    void closesAndWaits() {
        auto responder = std::make_unique<ForeignWindow>();
        responder->AcceptDelete();
        responder->Map();
        QTRY_VERIFY(responder->Managed());
        // CloseAndWait blocks this thread, so the window's own side has to answer from another
        // one.
        std::thread program([&] { responder->CloseWhenAsked(); });
        X11ClockWindows windows;
        const bool closed = windows.CloseAndWait(responder->Id(), std::chrono::seconds(10));
        // Join before checking: a failed QVERIFY returns from the function, and destroying a
        // thread that is still joinable ends the whole process.
        program.join();
        QVERIFY(closed);

        // Already gone: nothing to wait for.
        QVERIFY(windows.CloseAndWait(responder->Id(), std::chrono::seconds(10)));
    }

    void givesUpOnAWindowThatStays() {
        ForeignWindow stubborn;
        // The window announces that it takes close requests, but nothing here runs CloseWhenAsked,
        // so the request stays unanswered.
        stubborn.AcceptDelete();
        stubborn.Map();
        X11ClockWindows windows;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!windows.CloseAndWait(stubborn.Id(), std::chrono::milliseconds(300)));
        // The lower bound allows 10 ms of slack on the 300 ms limit; the upper one leaves room for
        // a busy machine.
        QVERIFY(timer.elapsed() >= 290);
        QVERIFY(timer.elapsed() < 3000);
    }

    void findsNothingWithoutADisplay() {
        X11ClockWindows nowhere(":4095");
        QVERIFY(!nowhere.IsConnected());
        QCOMPARE(nowhere.FindWindow(kClockClass, "Quorv Clock {Beijing}"), 0u);
        QVERIFY(!nowhere.BringToFront(1));

        ForeignWindow window;
        window.SetClass("quorv-clock", kClockClass.toLatin1());
        window.SetProperty("_NET_WM_NAME", "UTF8_STRING", "Quorv Clock {Gone}");
        window.Map();
        X11ClockWindows windows({}, Search::TreeWalk);
        QTRY_COMPARE(windows.FindWindow(kClockClass, "Quorv Clock {Gone}"), window.Id());
        // The window still exists and was just found, so the 0 below comes from the dropped
        // connection alone.
        windows.Disconnect();
        QCOMPARE(windows.FindWindow(kClockClass, "Quorv Clock {Gone}"), 0u);
    }
};

QTEST_GUILESS_MAIN(TestClockWindows)
#include "test_clock_windows.moc"

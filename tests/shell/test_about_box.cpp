// The about box on the test environment's X server: what it shows, where, and
// that only its two links react to the mouse, opening through xdg-open.
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "app/clock_app.h"
#include "app/shell_commands.h"
#include "common/product_links.h"
#include "platform/linux/xdg_shell_open.h"
#include "platform/x11_test_client.h"
#include "shell/about_box.h"
#include "support/xdg_open_log.h"

namespace {

AboutContent Content() {
    AboutContent content;
    content.Major = 1;
    content.Minor = 3;
    content.Revision = 68;
    content.FileDescription = QStringLiteral("三环桌面时钟");
    content.LegalNotice = QStringLiteral("Quorv & Soft");
    content.WebSite = QStringLiteral("https://quorvsoft.example/clock/");
    content.MailAddress = QStringLiteral("help@quorvsoft.example");
    return content;
}

bool Underlined(AboutBox& box, int link) {
    return box.LabHome(link).font().underline();
}

}  // namespace

class TestAboutBox : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { ForgetXdgOpened(); }

    // As the menu, the dialog and the face open it: the build's texts, centred,
    // out of the taskbar, one box however often it is asked for.
    void opensOnceWithTheProgramsTexts() {
        ClockApp app(CreatePlatformServices());
        OpenAboutBox(app);
        QPointer<AboutBox> box = app.About;
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->windowTitle(), "关于 Quorv Clock");
        QCOMPARE(box->size(), QSize(443, 267));
        QCOMPARE(box->palette().color(QPalette::Window), QColor(Qt::white));
        const QStringList lines = box->AboutTextShown().split("\r\n");
        QCOMPARE(lines, (QStringList{"Quorv Clock 1.3.68", "", QString::fromUtf16(kFileDescription),
                                     "", QString::fromUtf16(kLegalNotice), ""}));
        QCOMPARE(box->LabAbout().text(), lines.join('\n'));
        QCOMPARE(box->LabHome(0).text(), "官方网站：" + QString::fromUtf16(kProductWebSite));
        QCOMPARE(box->LabHome(1).text(), "技术支持：" + QString::fromUtf16(kSupportMailAddress));
        QCOMPARE(box->Command1().text(), "&OK");

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint centre = box->mapToGlobal(box->rect().center());
        QVERIFY2((centre - screen.center()).manhattanLength() < 40,
                 qPrintable(QString("centre %1,%2").arg(centre.x()).arg(centre.y())));

        x11_test::ForeignWindow x11;
        const auto id = static_cast<xcb_window_t>(box->winId());
        QTRY_VERIFY(
            x11.Items(id, "_NET_WM_STATE").contains(x11.Atom("_NET_WM_STATE_SKIP_TASKBAR")));

        // Asked again while open: the same box comes to the front.
        x11.Map();
        QTRY_VERIFY(x11.Managed());
        app.Services.Windows->BringToFront(x11.Id());
        QTRY_COMPARE(x11.ActiveWindow(), x11.Id());
        OpenAboutBox(app);
        QCOMPARE(app.About, box);
        QTRY_COMPARE(x11.ActiveWindow(), id);

        // "&OK" closes it, and the next opening builds a new one.
        QTest::mouseClick(&box->Command1(), Qt::LeftButton);
        QTRY_VERIFY(!box);
        QVERIFY(!app.About);
        OpenAboutBox(app);
        QVERIFY(app.About);
        QVERIFY(QTest::qWaitForWindowExposed(app.About));
    }

    void piecesInTheirPlaces() {
        XdgShellOpener shell;
        AboutBox box(Content(), shell);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.LabAbout().pos(), QPoint(149, 20));
        QCOMPARE(box.LabHome(0).pos(), QPoint(150, 159));
        QCOMPARE(box.LabHome(1).pos(), QPoint(150, 183));
        QCOMPARE(box.Command1().geometry(), QRect(328, 236, 107, 25));
        QCOMPARE(box.LabAbout().text(), "Quorv Clock 1.3.68\n\n三环桌面时钟\n\nQuorv & Soft\n");
        for (int link = 0; link < kAboutLinks; ++link) {
            QCOMPARE(box.LabHome(link).cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(box.LabHome(link).palette().color(QPalette::WindowText), QColor(Qt::blue));
        }
        // The pictures as drawn: the emblem's black square and a red hand, the
        // band behind the button and the separator's blue row.
        const QImage shown = box.grab().toImage();
        QVERIFY(qGray(shown.pixel(5 + 64, 6 + 100)) < 30);
        const QColor hand = shown.pixelColor(5 + 83, 6 + 53);
        QVERIFY(hand.red() > 200 && hand.green() < 60);
        QCOMPARE(QColor(shown.pixel(8, 200)), QColor(Qt::white));
        QCOMPARE(QColor(shown.pixel(200, 250)), QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(QColor(shown.pixel(200, 229)), QColor(0xD6, 0xE5, 0xF5));
        QCOMPARE(QColor(shown.pixel(2, 229)), QColor(Qt::white));
        QCOMPARE(QColor(shown.pixel(300, 120)), QColor(Qt::white));
    }

    // The pointer as a user moves it: over a link, the other, the text, the
    // background.
    void linksUnderlineWhileThePointerIsOverThem() {
        XdgShellOpener shell;
        AboutBox box(Content(), shell);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Through the window, as the window system delivers them: each move goes
        // to the piece under the pointer.
        QWindow* window = box.windowHandle();
        auto over = [window](QWidget& piece) {
            QTest::mouseMove(window, piece.geometry().center());
        };
        QTest::mouseMove(window, QPoint(300, 120));
        QVERIFY(!Underlined(box, 0) && !Underlined(box, 1));
        over(box.LabHome(0));
        QVERIFY(Underlined(box, 0));
        QVERIFY(!Underlined(box, 1));
        over(box.LabHome(1));
        QVERIFY(Underlined(box, 1));
        QVERIFY(Underlined(box, 0));
        // The text, the pictures and the button are not the background.
        over(box.LabAbout());
        QTest::mouseMove(window, QPoint(60, 60));
        QTest::mouseMove(window, QPoint(60, 170));
        over(box.Command1());
        QVERIFY(Underlined(box, 0) && Underlined(box, 1));
        QTest::mouseMove(window, QPoint(300, 140));
        QVERIFY(!Underlined(box, 0) && !Underlined(box, 1));
    }

    void onlyTheLinksReactToClicks() {
        XdgShellOpener shell;
        AboutBox box(Content(), shell);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QWindow* window = box.windowHandle();
        auto centre = [](QWidget& piece) { return piece.geometry().center(); };
        // Emblem, logo, about text, background, separator, band.
        const QPoint others[] = {{60, 60},   {60, 170},  centre(box.LabAbout()),
                                 {300, 120}, {200, 229}, {40, 250}};
        for (const QPoint at : others) {
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
        }
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(box.LabHome(0)));
        QTRY_COMPARE(XdgOpened().size(), 1);
        // Pressed on a link, released away from it: no click.
        QTest::mousePress(window, Qt::LeftButton, {}, centre(box.LabHome(0)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(300, 120));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(box.LabHome(1)));
        QTRY_COMPARE(XdgOpened().size(), 2);
        QCOMPARE(XdgOpened(), (QStringList{"https://quorvsoft.example/clock/",
                                           "mailto:help@quorvsoft.example"}));
        QVERIFY(box.isVisible());
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"

// The clock's application object: Qt's own dialogs and buttons speak the
// interface's Chinese, also for a user whose locale is English.
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "platform/x11/x11_application.h"

class TestX11Application : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<QApplication> application_;

  private Q_SLOTS:
    // The locale is set before the application is made, so that Chinese texts cannot come from the
    // language of the machine running the test.
    void initTestCase() {
        qputenv("LC_ALL", "en_US.UTF-8");
        qputenv("LANGUAGE", "en");
        // Static and writable, since Qt's application object refers to its argument strings for as
        // long as it lives.
        static char program[] = "quorv-clock";
        QString failure;
        application_ = CreateX11Application(program, failure);
        QVERIFY2(application_, qPrintable(failure));
    }
    void cleanupTestCase() { application_.reset(); }

    void standardButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << "确定";
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "取消";
    }
    void standardButtons() {
        QFETCH(int, button);
        QFETCH(QString, text);
        const auto which = static_cast<QDialogButtonBox::StandardButton>(button);
        QDialogButtonBox box(which);
        QCOMPARE(box.button(which)->text(), text);
    }

    // Qt's colour dialog, as the settings dialog opens it, and its file dialog.
    void dialogs() {
        QColorDialog color;
        // A native dialog would bring its own texts; only Qt's own dialog shows whether Qt's
        // translation is loaded.
        color.setOption(QColorDialog::DontUseNativeDialog, true);
        QCOMPARE(color.windowTitle(), QStringLiteral("选择颜色"));
        QFileDialog file;
        file.setOption(QFileDialog::DontUseNativeDialog, true);
        QStringList labels;
        // The label is looked up by its text among all the dialog's labels; on failure the message
        // lists what was found.
        for (const QLabel* label : file.findChildren<QLabel*>()) {
            labels << label->text();
        }
        QVERIFY2(labels.contains(QStringLiteral("查找范围：")), qPrintable(labels.join(u'|')));
    }
};

// QTEST_MAIN would construct a QApplication of its own, and a process may have only one.
QTEST_APPLESS_MAIN(TestX11Application)
#include "test_x11_application.moc"

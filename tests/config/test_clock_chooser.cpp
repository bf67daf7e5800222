/*
 * Builds the chooser dialog over a catalogue parsed from a short text, checks what it lists and
 * how it is laid out, then closes it in two ways and reads the chosen name. The catalogue is a
 * local declared before the dialog, so it outlives the dialog that is given it.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "config/clock_chooser.h"
#include "settings/clock_catalogue.h"

// The clock chooser: what it lists and selects, and that every way of closing
// it picks the selected clock.
class TestClockChooser : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void listsTheCatalogueWithDefaultSelected() {
        // The text names two clocks but the list has three items: Default comes first, which makes
        // Beijing index 1 and London index 2.
        const ClockCatalogue catalogue = ParseCatalogue("{Beijing}{London}");
        ClockChooser dialog(catalogue);
        QCOMPARE(dialog.windowTitle(), QString("选择时钟"));
        QCOMPARE(dialog.Label1->text(), QString("选择一个你想要运行的时钟："));
        QCOMPARE(dialog.Cmd->text(), QString("确定"));
        QCOMPARE(dialog.size(), QSize(310, 116));
        QCOMPARE(dialog.CombClocks->geometry(), QRect(20, 40, 270, 23));
        QCOMPARE(dialog.Cmd->geometry(), QRect(112, 80, 90, 23));
        QCOMPARE(dialog.CombClocks->font().family(), QString("Arial"));
        QStringList items;
        for (int i = 0; i < dialog.CombClocks->count(); ++i) {
            items << dialog.CombClocks->itemText(i);
            // The data of an item equals its row.
            QCOMPARE(dialog.CombClocks->itemData(i).toInt(), i);
        }
        QCOMPARE(items, (QStringList{"Default", "Beijing", "London"}));
        QCOMPARE(dialog.CombClocks->currentIndex(), 0);
        QVERIFY(!dialog.CombClocks->isEditable());
    }

    void closingStartsTheSelectedClock_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("close box") << 0 << false << "Default";
        QTest::newRow("London, close box") << 2 << false << "London";
        QTest::newRow("Beijing, button") << 1 << true << "Beijing";
    }
    void closingStartsTheSelectedClock() {
        QFETCH(int, selected);
        QFETCH(bool, byButton);
        QFETCH(QString, chosen);
        const ClockCatalogue catalogue = ParseCatalogue("{Beijing}{London}");
        ClockChooser dialog(catalogue);
        dialog.show();
        // Selected after the dialog is shown, so the name has to come from the selection at
        // closing and not from the one at opening.
        dialog.CombClocks->setCurrentIndex(selected);
        if (byButton) {
            QTest::mouseClick(dialog.Cmd, Qt::LeftButton);
        } else {
            dialog.close();
        }
        QVERIFY(!dialog.isVisible());
        // Closing only hides the dialog; the object lives to the end of the test and can still be
        // asked.
        QCOMPARE(dialog.ChosenName(), chosen);
    }
};

QTEST_MAIN(TestClockChooser)
#include "test_clock_chooser.moc"

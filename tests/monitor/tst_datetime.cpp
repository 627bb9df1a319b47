/*
 * Checks the DateTime dialog, which shows a seven-byte device time in its spin boxes and weekday
 * combo. setData loads the bytes into the boxes, and getData writes what the boxes hold back into
 * seven bytes. Values beyond a box's range are clamped on the way in, so the written time can
 * differ from the record read. In these rows setData changes only the weekday in the caller's
 * buffer. Once data is set, the two-digit boxes show a leading zero below 10.
 */
#include "datetime.h"
#include "testrecords.h"
#include "testregistry.h"

#include <QLineEdit>
#include <QTest>

// The clock dialog: what it shows for a record and what it writes back.
class TestDateTime : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        DateTime dialog(nullptr, "datumacas", true);
        QCOMPARE(dialog.objectName(), QString("datumacas"));
        QStringList days;
        for (int i = 0; i < dialog.comboBoxD->count(); ++i)
            days << dialog.comboBoxD->itemText(i);
        // The combo index is the weekday byte: 0 is Sunday, so byte 1 shows Monday.
        QCOMPARE(days, QStringList({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                    "Friday", "Saturday"}));
        QVERIFY(!dialog.pushButtonDT1->autoDefault());
        QVERIFY(!dialog.pushButtonDT2->autoDefault());
        // Before any record: the lowest values and no leading zeros.
        QCOMPARE(dialog.spinBoxYe->value(), 2000);
        QCOMPARE(dialog.spinBoxMo->value(), 1);
        for (QSpinBox *box : {dialog.spinBoxDa, dialog.spinBoxHo, dialog.spinBoxMi,
                              dialog.spinBoxSe}) {
            QCOMPARE(box->value(), 0);
            QVERIFY(box->prefix().isEmpty());
        }
        QVERIFY(dialog.spinBoxMo->prefix().isEmpty());
        QCOMPARE(dialog.comboBoxD->currentIndex(), 0);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("weekdayShown");
        QTest::addColumn<QByteArray>("leftInBuffer");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("plain") << deviceTime({5, 3, 7, 1, 9, 5, 2}) << "Monday"
                               << deviceTime({5, 3, 7, 1, 9, 5, 2}) << deviceTime({5, 3, 7, 1, 9, 5, 2});
        // Weekday 9 is clamped to 6, Saturday, and setData writes that 6 back into the caller's
        // buffer.
        QTest::newRow("weekday 9") << deviceTime({5, 3, 7, 9, 9, 5, 2}) << "Saturday"
                                   << deviceTime({5, 3, 7, 6, 9, 5, 2}) << deviceTime({5, 3, 7, 6, 9, 5, 2});
        // The year box ends at 2099, so 150 is written back as 99, though the buffer keeps 150.
        QTest::newRow("year byte 150") << deviceTime({150, 3, 7, 0, 9, 5, 2}) << "Sunday"
                                       << deviceTime({150, 3, 7, 0, 9, 5, 2})
                                       << deviceTime({99, 3, 7, 0, 9, 5, 2});
        // The month box starts at 1, so month 0 is written back as 1.
        QTest::newRow("month 0") << deviceTime({5, 0, 7, 2, 9, 5, 2}) << "Tuesday"
                                 << deviceTime({5, 0, 7, 2, 9, 5, 2}) << deviceTime({5, 1, 7, 2, 9, 5, 2});
        // Day 0 and hour 24 lie within their boxes and pass through unchanged.
        QTest::newRow("hour 24, day 0") << deviceTime({5, 3, 0, 3, 24, 5, 2}) << "Wednesday"
                                        << deviceTime({5, 3, 0, 3, 24, 5, 2})
                                        << deviceTime({5, 3, 0, 3, 24, 5, 2});
        // Every field above its box comes back at the box's top: 12, 31, 24, 59, 59.
        QTest::newRow("above every box") << deviceTime({99, 13, 32, 6, 25, 60, 255}) << "Saturday"
                                         << deviceTime({99, 13, 32, 6, 25, 60, 255})
                                         << deviceTime({99, 12, 31, 6, 24, 59, 59});
        // There is no calendar check, so an impossible date passes through both ways.
        QTest::newRow("31 February") << deviceTime({4, 2, 31, 4, 0, 0, 0}) << "Thursday"
                                     << deviceTime({4, 2, 31, 4, 0, 0, 0}) << deviceTime({4, 2, 31, 4, 0, 0, 0});
    }

    void roundTrip()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, weekdayShown);
        QFETCH(QByteArray, leftInBuffer);
        QFETCH(QByteArray, written);

        DateTime dialog(nullptr, "datumacas", true);
        // The caller's buffer is seven bytes: a guard behind it must stay.
        QByteArray buffer = record + '\xA5';
        dialog.setData(bytes(buffer));
        QCOMPARE(dialog.comboBoxD->currentText(), weekdayShown);
        QCOMPARE(buffer, leftInBuffer + '\xA5');

        // Filled with 0xEE so that every byte getData writes is visible, and the eighth, past the
        // record, must stay.
        buffer.fill('\xEE');
        dialog.getData(bytes(buffer));
        QCOMPARE(buffer, written + '\xEE');
    }

    void leadingZeros()
    {
        DateTime dialog;
        QByteArray buffer = deviceTime({5, 7, 0, 1, 9, 10, 59});
        dialog.setData(bytes(buffer));
        QCOMPARE(dialog.spinBoxYe->text(), QString("2005"));
        QCOMPARE(dialog.spinBoxMo->text(), QString("07"));
        // Day 0 shows as 00, while before any record the form showed a plain 0.
        QCOMPARE(dialog.spinBoxDa->text(), QString("00"));
        QCOMPARE(dialog.spinBoxHo->text(), QString("09"));
        QCOMPARE(dialog.spinBoxMi->text(), QString("10"));
        QCOMPARE(dialog.spinBoxSe->text(), QString("59"));

        // The rule follows the user's steps both ways.
        dialog.spinBoxMo->stepUp();
        dialog.spinBoxMo->stepUp();
        dialog.spinBoxMo->stepUp();
        // Three steps from 7 reach 10, and the zero goes.
        QCOMPARE(dialog.spinBoxMo->text(), QString("10"));
        dialog.spinBoxMi->stepDown();
        // Stepping 10 down to 9 brings the zero back.
        QCOMPARE(dialog.spinBoxMi->text(), QString("09"));
        dialog.spinBoxYe->setValue(2000);
        // The year box never gets a leading zero.
        QCOMPARE(dialog.spinBoxYe->text(), QString("2000"));
    }

    // What the user types and picks comes back as it stands.
    void userEdits()
    {
        DateTime dialog;
        QByteArray buffer = deviceTime({5, 3, 7, 1, 9, 5, 2});
        dialog.setData(bytes(buffer));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QLineEdit *hourText = dialog.spinBoxHo->findChild<QLineEdit *>();
        QVERIFY(hourText);
        dialog.spinBoxHo->setFocus();
        hourText->selectAll();
        // Typed into the box's own line edit over a full selection, as a user would do it.
        QTest::keyClicks(hourText, "24");
        dialog.comboBoxD->setCurrentIndex(4);

        dialog.getData(bytes(buffer));
        // Weekday index 4 is written as byte 4, and the typed hour as 24.
        QCOMPARE(buffer, deviceTime({5, 3, 7, 4, 24, 5, 2}));
        QCOMPARE(dialog.spinBoxHo->text(), QString("24"));
    }
};

TOLM_TEST_CLASS(TestDateTime)
#include "tst_datetime.moc"

/*
 * Checks the new-IP dialog. form() checks its labels, field states, minimum size and that L1text
 * fills the old-address field. newAddress() types each text from a table and checks the number
 * getNewIP returns and whether a modal error box appears as the dialog's child. The last test
 * shows that each bad attempt adds a box of its own.
 */
#include "changeip.h"
#include "messageerr.h"
#include "testregistry.h"

#include <QTest>

// The new-IP dialog: it judges the typed address and reports a bad one itself.
class TestChangeIP : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        ChangeIP dialog;
        QVERIFY(!dialog.windowIcon().isNull());
        QCOMPARE(dialog.textLabel1->text(), QString("Old IP address:"));
        QCOMPARE(dialog.textLabel2->text(), QString("New IP address:"));
        QVERIFY(!dialog.pushButtonN1->autoDefault());
        QVERIFY(!dialog.pushButtonN2->autoDefault());
        QVERIFY(dialog.lineEditOldIP->isReadOnly());
        QVERIFY(!dialog.lineEditNewIP->isReadOnly());
        QVERIFY(dialog.lineEditOldIP->text().isEmpty());
        QVERIFY(dialog.lineEditNewIP->text().isEmpty());
        // There is no mask and no validator, so every text reaches getNewIP unchecked. That is why
        // the table below can type letters, empty groups and negative numbers.
        QCOMPARE(dialog.lineEditNewIP->inputMask(), QString());
        QVERIFY(!dialog.lineEditNewIP->validator());
        // This is only a lower bound, so the layout may make the dialog larger.
        QVERIFY(dialog.width() >= 276 && dialog.height() >= 129);

        dialog.L1text("192.168.1.5");
        QCOMPARE(dialog.lineEditOldIP->text(), QString("192.168.1.5"));
    }

    void newAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qulonglong>("address");
        QTest::addColumn<bool>("reported");
        // The address is read as a big-endian 32-bit number: 192*2^24 + 168*2^16 + 1*2^8 + 10 =
        // 3232235786.
        QTest::newRow("private address") << "192.168.1.10" << 3232235786ULL << false;
        QTest::newRow("broadcast") << "255.255.255.255" << 4294967295ULL << false;
        // Leading zeros are read as decimal: 10*2^24 + 0*2^16 + 1*2^8 + 2 = 167772418.
        QTest::newRow("leading zeros") << "010.000.001.002" << 167772418ULL << false;
        // Parses, but 0 is no address: the caller sends nothing, and nothing is shown.
        QTest::newRow("all zero") << "0.0.0.0" << 0ULL << false;
        // Every failing row expects 0 and exactly one error box.
        QTest::newRow("octet above 255") << "10.0.0.256" << 0ULL << true;
        QTest::newRow("three groups") << "1.2.3" << 0ULL << true;
        QTest::newRow("empty") << "" << 0ULL << true;
        QTest::newRow("letters") << "a.b.c.d" << 0ULL << true;
        // Three dots alone stand for an empty field.
        QTest::newRow("masked empty field") << "..." << 0ULL << true;
        QTest::newRow("negative") << "10.-1.0.1" << 0ULL << true;
    }

    void newAddress()
    {
        QFETCH(QString, text);
        QFETCH(qulonglong, address);
        QFETCH(bool, reported);
        ChangeIP dialog(nullptr, "info", true);
        dialog.lineEditNewIP->setText(text);
        QCOMPARE(qulonglong(dialog.getNewIP()), address);
        // The box is found because it is made as a child of the dialog; a row that parses must
        // leave no box at all.
        const QList<MessageErr *> boxes = dialog.findChildren<MessageErr *>();
        QCOMPARE(boxes.size(), reported ? 1 : 0);
        if (reported) {
            MessageErr *box = boxes.first();
            QCOMPARE(box->objectName(), QString("mse"));
            QVERIFY(box->isModal());
            QVERIFY(box->isVisible());
            QCOMPARE(box->textLabelMeEr->text(), QString("You entered wrong IP address."));
            QCOMPARE(box->textLabelMeEr->palette().color(QPalette::WindowText),
                     QColor(10, 10, 140));
        }
    }

    // Earlier boxes are not reused: each bad attempt shows one more.
    void eachBadAttemptShowsANewBox()
    {
        ChangeIP dialog(nullptr, "info", true);
        dialog.lineEditNewIP->setText("1.2.3");
        // Each bad text returns 0 and adds a visible box, so two bad attempts give two separate
        // boxes.
        QCOMPARE(dialog.getNewIP(), 0UL);
        QCOMPARE(dialog.findChildren<MessageErr *>().size(), 1);
        dialog.lineEditNewIP->setText("300.1.1.1");
        QCOMPARE(dialog.getNewIP(), 0UL);
        const QList<MessageErr *> boxes = dialog.findChildren<MessageErr *>();
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes.at(0) != boxes.at(1));
        QVERIFY(boxes.at(0)->isVisible() && boxes.at(1)->isVisible());
    }
};

TOLM_TEST_CLASS(TestChangeIP)
#include "tst_changeip.moc"

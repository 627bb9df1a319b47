/*
 * Checks the Writing box shown during a firmware upload. It covers the box's form before use,
 * SetVersion replacing its text line, and how UpdateBar moves the progress bar through changing
 * totals. It also checks that closing the box only hides it and loses nothing. Steps are
 * (progress, total) pairs of unsigned ints, given to UpdateBar in order on a fresh box.
 */
#include "testregistry.h"
#include "writing.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using Step = QPair<unsigned int, unsigned int>;
// Declared as a metatype so that a list of steps can be a QTest data column.
Q_DECLARE_METATYPE(QList<Step>)

// The firmware upload's progress box.
class TestUploadProgressBox : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        Writing box(nullptr, "Wri", false);
        QCOMPARE(box.objectName(), QString("Wri"));
        QVERIFY(!box.windowIcon().isNull());
        QCOMPARE(box.textLabelWR2->text(), QString("Uploading new Firmware into Tolm device."));
        QVERIFY(!box.pixmapLabel1->pixmap().isNull());
        QCOMPARE(box.progressBarWF3->value(), 50);
        QCOMPARE(box.progressBarWF3->maximum(), 100);
        QVERIFY(!box.isModal());
        QVERIFY(box.isHidden());
        QVERIFY(box.width() >= 297 && box.height() >= 100);
        QVERIFY(box.findChildren<QPushButton *>().isEmpty());
    }

    void setVersionReplacesTheLine()
    {
        Writing box;
        box.SetVersion("Firmware version: <b>2.1.4</b>");
        QCOMPARE(box.textLabelWR2->text(), QString("Firmware version: <b>2.1.4</b>"));
    }

    // Each row starts from the form's bar (50 of 100) and applies the steps.
    void bar_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        // The first step takes the total as the maximum and the progress as the value.
        QTest::newRow("upload start") << QList<Step>{{0, 40}} << 0 << 40;
        QTest::newRow("step") << QList<Step>{{0, 40}, {1, 40}, {2, 40}} << 2 << 40;
        QTest::newRow("same total keeps value") << QList<Step>{{30, 100}} << 30 << 100;
        QTest::newRow("larger total keeps value") << QList<Step>{{50, 300}} << 50 << 300;
        // Progress past the total is not taken, so 41 and 400 leave the value at 40.
        QTest::newRow("full stays full") << QList<Step>{{40, 40}, {41, 40}, {400, 40}} << 40 << 40;
        // The old value 50 lies outside 0..20, so the bar shows -1, its reset value, and 30,
        // itself above 20, is not taken either.
        QTest::newRow("smaller total resets") << QList<Step>{{30, 20}} << -1 << 20;
        QTest::newRow("back down") << QList<Step>{{10, 100}, {5, 100}} << 5 << 100;
        // Above INT_MAX the values turn negative, and a negative progress is ignored.
        QTest::newRow("huge progress") << QList<Step>{{10, 100}, {0xFFFFFFFFu, 100}} << 10 << 100;
        // A new, smaller total after a full bar: 40 lies outside 0..12, but 0 and then 3 fit and
        // are shown.
        QTest::newRow("next upload") << QList<Step>{{40, 40}, {0, 12}, {3, 12}} << 3 << 12;
    }

    void bar()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(int, value);
        QFETCH(int, maximum);
        Writing box;
        for (const Step &step : steps)
            box.UpdateBar(step.first, step.second);
        QCOMPARE(box.progressBarWF3->value(), value);
        QCOMPARE(box.progressBarWF3->minimum(), 0);
        QCOMPARE(box.progressBarWF3->maximum(), maximum);
    }

    void zeroTotalIsBusy()
    {
        Writing box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // A total of 0 makes the range 0..0, which Qt draws as a busy indicator, while value()
        // still reports the progress.
        box.UpdateBar(7, 0);
        QCOMPARE(box.progressBarWF3->minimum(), 0);
        QCOMPARE(box.progressBarWF3->maximum(), 0);
        QCOMPARE(box.progressBarWF3->value(), 7);
        // A progress above INT_MAX is ignored here as well.
        box.UpdateBar(0xFFFFFFFFu, 0);
        QCOMPARE(box.progressBarWF3->value(), 7);
        // A real total brings back an ordinary bar with the new progress.
        box.UpdateBar(2, 10);
        QCOMPARE(box.progressBarWF3->maximum(), 10);
        QCOMPARE(box.progressBarWF3->value(), 2);
    }

    // The user cancels an upload by closing the box; it must survive that.
    void closingOnlyHides_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close button") << "close";
        QTest::newRow("escape") << "escape";
    }

    void closingOnlyHides()
    {
        QFETCH(QString, how);
        QWidget owner;
        owner.show();
        // QPointer turns null if the box is deleted, and the check after closing relies on that.
        QPointer<Writing> box = new Writing(&owner, "Wri", false);
        box->SetVersion("2.1.4");
        box->UpdateBar(3, 10);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // The box is not modal, so the owner window is not blocked while it shows.
        QVERIFY(!QApplication::activeModalWidget());
        if (how == "close")
            box->close();
        else
            QTest::keyClick(box, Qt::Key_Escape);
        // Neither the close button nor Escape deleted the box.
        QVERIFY(box);
        QVERIFY(box->isHidden());
        // Text and progress survive the close, so showing the box again resumes the same state.
        QCOMPARE(box->textLabelWR2->text(), QString("2.1.4"));
        QCOMPARE(box->progressBarWF3->value(), 3);
        box->show();
        QVERIFY(box->isVisible());
    }
};

TOLM_TEST_CLASS(TestUploadProgressBox)
#include "tst_writing.moc"

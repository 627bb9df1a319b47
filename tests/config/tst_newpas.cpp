/*
 * Checks the NewPas password-change dialog, first its form as built, then what its first button
 * does for each combination of stored password, old password typed, and new password typed twice.
 * On success the dialog closes as Accepted and getNewPass returns the new text. Otherwise the
 * dialog stays visible, getNewPass still returns the stored password, and a single MessageErr
 * child named meser shows the reason in dark red.
 */
#include "messageerr.h"
#include "newpas.h"
#include "testregistry.h"

#include <QTest>

class TestNewPas : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        NewPas unnamed;
        // Without arguments the dialog is not modal, while passing true as the third argument
        // makes it modal.
        QVERIFY(!unnamed.isModal());

        NewPas dialog(nullptr, "newpassword", true);
        QVERIFY(dialog.isModal());
        QVERIFY(!dialog.windowIcon().isNull());
        QCOMPARE(dialog.textLabel1->text(), QString("Enter old password:"));
        QCOMPARE(dialog.textLabel2->text(), QString("Enter new password:"));
        // All three fields hold at most 15 characters, are masked, and start empty.
        for (QLineEdit *field : {dialog.lineEditNP1, dialog.lineEditNP2, dialog.lineEditNP3}) {
            QCOMPARE(field->maxLength(), 15);
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QVERIFY(field->text().isEmpty());
        }
        for (QPushButton *button : {dialog.pushButtonNP1, dialog.pushButtonNP2}) {
            QVERIFY(!button->autoDefault());
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->minimumSize(), QSize(70, 30));
            QCOMPARE(button->maximumSize(), QSize(100, 30));
        }
    }

    void check_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("result");

        const QString wrongOld = "You entered incorrect old password.";
        const QString mismatch = "New passwords doesn't match.";
        QTest::newRow("accepted") << "admin" << "admin" << "n3w" << "n3w" << "" << "n3w";
        // The comparison is exact, so both admi and Admin fail.
        QTest::newRow("wrong old") << "admin" << "admi" << "n3w" << "n3w" << wrongOld << "admin";
        QTest::newRow("letter case") << "admin" << "Admin" << "n3w" << "n3w" << wrongOld << "admin";
        QTest::newRow("mismatch") << "admin" << "admin" << "n3w" << "N3w" << mismatch << "admin";
        // When both checks fail, only the old-password message appears, so the old password is
        // checked first.
        QTest::newRow("both wrong") << "admin" << "x" << "n3w" << "n4w" << wrongOld << "admin";
        // An empty stored password matches an empty old entry, so the change goes through.
        QTest::newRow("empty old") << "" << "" << "n3w" << "n3w" << "" << "n3w";
        // An empty new password typed twice is accepted, and getNewPass then returns an empty
        // string.
        QTest::newRow("empty new") << "admin" << "admin" << "" << "" << "" << "";
        QTest::newRow("same again") << "admin" << "admin" << "admin" << "admin" << "" << "admin";
    }

    void check()
    {
        QFETCH(QString, stored);
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QFETCH(QString, result);

        NewPas dialog(nullptr, "newpassword", true);
        // The stored password must be set before the button is pressed, because it is what the old
        // entry is compared against.
        dialog.setOldPass(stored);
        dialog.show();
        dialog.lineEditNP1->setText(old);
        dialog.lineEditNP2->setText(fresh);
        dialog.lineEditNP3->setText(again);
        // click() runs the check at once, so its outcome can be read directly on the next lines.
        dialog.pushButtonNP1->click();

        QCOMPARE(dialog.getNewPass(), result);
        // Only children of the dialog named meser are counted, so the error box has to be parented
        // to the dialog.
        const QList<MessageErr *> boxes = dialog.findChildren<MessageErr *>("meser");
        if (message.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
            QVERIFY(boxes.isEmpty());
            return;
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0]->isVisible());
        QCOMPARE(boxes[0]->textLabelMeEr->text(), message);
        QCOMPARE(boxes[0]->textLabelMeEr->palette().color(QPalette::WindowText),
                 QColor(100, 10, 10));
        // The fields stay as typed for another try.
        QCOMPARE(dialog.lineEditNP3->text(), again);
        // The error box is closed so it does not stay up after the test.
        boxes[0]->close();
    }
};

TOLM_TEST_CLASS(TestNewPas)
#include "tst_newpas.moc"

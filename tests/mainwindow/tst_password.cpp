#include "modaldriver.h"
#include "password.h"
#include "testregistry.h"

#include <QTest>

// The password prompt that every command sending the password opens first.
class TestPasswordPrompt : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        Password prompt;
        QCOMPARE(prompt.objectName(), QString("Password"));
        QCOMPARE(prompt.windowTitle(), QString("Password"));
        QCOMPARE(prompt.textLabel3->text(), QString("Enter password:"));
        QCOMPARE(prompt.pushButtonPswOk->text(), QString("&Accept"));
        QCOMPARE(prompt.pushButtonPswOk->shortcut(), QKeySequence("Alt+A"));
        QCOMPARE(prompt.pushButtonPaswCan->text(), QString("&Cancel"));
        QCOMPARE(prompt.pushButtonPaswCan->shortcut(), QKeySequence("Alt+C"));
        QVERIFY(!prompt.pushButtonPswOk->icon().isNull());
        QVERIFY(!prompt.pushButtonPaswCan->icon().isNull());
        QVERIFY(!prompt.pixmapLabelPsw->pixmap().isNull());
        QVERIFY(prompt.width() >= 256 && prompt.height() >= 131);
        QVERIFY(prompt.isHidden());
    }

    // The prompt has no icon, not even its owner's.
    void noWindowIcon()
    {
        QWidget owner;
        owner.setWindowIcon(QIcon(":/images/UPS.png"));
        QVERIFY(!owner.windowIcon().isNull());
        Password prompt(&owner, "pas", true);
        QVERIFY(prompt.windowIcon().isNull());
    }

    // What the user types is cut at 15 characters and never shown.
    void fieldTakesFifteenMaskedCharacters()
    {
        Password prompt(nullptr, "pas", true);
        QTest::keyClicks(prompt.lineEditPasw, "abcdefghijklmnopqrst");
        QCOMPARE(prompt.getPass(), QString("abcdefghijklmno"));
        const QString shown = prompt.lineEditPasw->displayText();
        QCOMPARE(shown.size(), 15);
        QCOMPARE(shown, QString(15, shown.at(0)));
        QVERIFY(!QString("abcdefghijklmno").contains(shown.at(0)));
    }

    void answers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("password");
        QTest::newRow("accept") << "secret" << "accept" << int(QDialog::Accepted) << "secret";
        QTest::newRow("return in field") << "pw" << "return" << int(QDialog::Accepted) << "pw";
        QTest::newRow("accelerator") << "pw" << "alt+a" << int(QDialog::Accepted) << "pw";
        QTest::newRow("empty accepted") << "" << "accept" << int(QDialog::Accepted) << "";
        QTest::newRow("cancel") << "secret" << "cancel" << int(QDialog::Rejected) << "secret";
        QTest::newRow("escape") << "secret" << "escape" << int(QDialog::Rejected) << "secret";
        QTest::newRow("close button") << "secret" << "close" << int(QDialog::Rejected) << "secret";
    }

    void answers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(QString, password);
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        auto *prompt = new Password(&owner, "pas", true);
        QWidget *focus = nullptr;
        bool answered = false;
        answerNextModal<Password>([&](Password *dialog) {
            focus = QApplication::focusWidget();
            QTest::keyClicks(dialog->lineEditPasw, typed);
            if (how == "accept")
                QTest::mouseClick(dialog->pushButtonPswOk, Qt::LeftButton);
            else if (how == "return")
                QTest::keyClick(dialog->lineEditPasw, Qt::Key_Return);
            else if (how == "alt+a")
                QTest::keyClick(dialog->lineEditPasw, Qt::Key_A, Qt::AltModifier);
            else if (how == "cancel")
                QTest::mouseClick(dialog->pushButtonPaswCan, Qt::LeftButton);
            else if (how == "escape")
                QTest::keyClick(dialog->lineEditPasw, Qt::Key_Escape);
            else
                dialog->close();
            answered = true;
        });
        QCOMPARE(prompt->exec(), result);
        QVERIFY(answered);
        QCOMPARE(focus, prompt->lineEditPasw);
        QVERIFY(prompt->isHidden());
        const QString got = prompt->getPass();
        QCOMPARE(got, password);
        QVERIFY(!got.isNull());
        delete prompt;
    }
};

TOLM_TEST_CLASS(TestPasswordPrompt)
#include "tst_password.moc"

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
        QCOMPARE(prompt.textLabel3->text(), QString("Enter password:"));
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
};

TOLM_TEST_CLASS(TestPasswordPrompt)
#include "tst_password.moc"

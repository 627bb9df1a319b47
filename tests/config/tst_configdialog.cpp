/*
 * Widget tests for the Config dialog. A blockfixture block is loaded with SetData, the form is
 * read or edited through its widgets, and Apply (pushButtonOK, or RawWrite directly) builds the
 * block that GetData hands out. answerNextModal is called just before the exec() or click that
 * opens the dialog it drives. The tests cover showing a received block, the limits the form puts
 * on received values, enabling rules, each validation failure with its message, page, focus and
 * unwritten bytes, page memory between runs, and password changes.
 */
#include "blockfixture.h"
#include "config.h"
#include "messageerr.h"
#include "modaldriver.h"
#include "newpas.h"
#include "testregistry.h"

#include <QTest>

using namespace blockfixture;

namespace {

// Passed to SetData and expected back unchanged in textLabelSN.
const char Serial[] = "0050C2ABCDEF";

void load(Config &config, QByteArray block, const QString &password = Password)
{
    // The block is taken by value, so SetData works on this copy and the caller's array stays
    // unchanged.
    config.SetData(reinterpret_cast<unsigned char *>(block.data()), Serial, QString(), password,
                   0xC0A8010AUL);
}

QByteArray handedOut(Config &config)
{
    QByteArray out(2048, '\0');
    // GetData returns the length of the block it holds; the tests see 0 before any successful
    // Apply and 617 afterwards.
    const int length = config.GetData(reinterpret_cast<unsigned char *>(out.data()));
    return out.left(length);
}

MessageErr *errorBox(Config &config)
{
    // The error box is found by its object name "mse".
    return config.findChild<MessageErr *>("mse");
}

// Runs the dialog and presses Apply; the result of exec().
int applyInDialog(Config &config)
{
    // The answer is queued before exec(), which blocks until Apply or Cancel closes the dialog.
    answerNextModal<Config>([](Config *dialog) { dialog->pushButtonOK->click(); });
    return config.exec();
}

} // namespace

class TestConfigDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsReceivedBlock()
    {
        Config config;
        load(config, realisticBlock());
        QCOMPARE(config.textLabelSN->text(), QString(Serial));
        // The firmware label comes from bytes 623 to 625, which lie past the written block.
        QCOMPARE(config.textLabelFSN->text(), QString("2.1.7"));
        QCOMPARE(config.lineEditN_IP->text(), QString("192.168.1.10"));
        QCOMPARE(config.lineEditN_Name->text(), QString("UPS-Room-2"));
        QCOMPARE(config.lineEditS_email->text(), QString("tolm@example.org"));
        QCOMPARE(config.lineEditU_SMSN2->text(), QString("385981234"));
        QCOMPARE(config.lineEditU_pass->text(), QString("public"));
        QCOMPARE(config.lineEditSecMac->text(), QString("0011AABBCCDD"));
        QCOMPARE(config.lineEditSTpass->text(), QString("s3cret!"));
        QVERIFY(config.checkBoxSMS_ON->isChecked());
        QVERIFY(!config.checkBoxRing_ON->isChecked());
        QVERIFY(config.checkBoxA4->isChecked());
        QVERIFY(config.checkBoxUPS3->isChecked());
        QVERIFY(!config.checkBoxUPS2->isChecked());
        QCOMPARE(config.spinBoxCAP->value(), 30);
        // The secure-trap address is enabled because byte 471 is 1 in the fixture.
        QVERIFY(config.lineEditSNMPIP->isEnabled());
    }

    void allZeroBlock()
    {
        Config config;
        load(config, realisticBlock());
        // A second load must overwrite everything from the first: every box is unchecked, and the
        // fields tied to those boxes are disabled.
        load(config, QByteArray(1024, '\0'));
        for (QLineEdit *field : {config.lineEditN_IP, config.lineEditSNMPIP, config.lineEditTrap1})
            QCOMPARE(field->text(), QString("0.0.0.0"));
        for (QLineEdit *field : {config.lineEditMac, config.lineEditSecMac2})
            QCOMPARE(field->text(), QString("000000000000"));
        QVERIFY(config.lineEditS_email->text().isEmpty());
        QVERIFY(config.lineEditSTpass->text().isEmpty());
        for (QCheckBox *box : config.findChildren<QCheckBox *>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        QCOMPARE(config.spinBoxCAP->value(), 0);
        QCOMPARE(config.textLabelFSN->text(), QString("0.0.0"));
        QVERIFY(!config.groupBoxConv->isEnabled());
        QVERIFY(!config.lineEditSTpass->isEnabled());
    }

    void roundTripThroughTheForm()
    {
        Config config;
        // 0 before any Apply.
        QCOMPARE(config.GetData(nullptr), 0);
        load(config, realisticBlock());
        QCOMPARE(applyInDialog(config), int(QDialog::Accepted));
        QCOMPARE(handedOut(config), realisticWritten());
        QVERIFY(!errorBox(config)->isVisible());
    }

    void formLimitsOnReceivedValues()
    {
        QByteArray block = realisticBlock();
        putText(block, 12, "ABCDEFGHIJKLMNO");         // 15, no zero byte
        putBytes(block, 444, {150, 0xF3});
        putBytes(block, 471, {2});                      // secure trap, not exactly 1
        putBytes(block, 269, {2});
        Config config;
        load(config, block);
        // The name field holds at most 14 characters, so a 15-byte name loses its last one; the
        // SMTP address after it is unaffected.
        QCOMPARE(config.lineEditN_Name->text(), QString("ABCDEFGHIJKLMN"));
        QCOMPARE(config.lineEditS_IP->text(), QString("192.168.1.5"));
        // The spin box caps 150 at 100, and only the low two action bits of 0xF3 are set, checking
        // A1 and A2.
        QCOMPARE(config.spinBoxCAP->value(), 100);
        QVERIFY(config.checkBoxA1->isChecked() && config.checkBoxA2->isChecked());
        QVERIFY(!config.checkBoxA3->isChecked() && !config.checkBoxA4->isChecked());
        // Only byte value 1 checks the box, so 2 leaves it unchecked and its address field
        // disabled.
        QVERIFY(!config.checkBoxSecTrap->isChecked());
        QVERIFY(!config.lineEditSNMPIP->isEnabled());

        QVERIFY(config.RawWrite());
        const QByteArray out = handedOut(config);
        // The written name is padded with a zero at byte 26.
        QCOMPARE(out.mid(12, 15), QByteArray("ABCDEFGHIJKLMN\0", 15));
        QCOMPARE(int(quint8(out[444])), 100);
        QCOMPARE(int(quint8(out[445])), 0x03);
        QCOMPARE(int(quint8(out[471])), 0);
        QCOMPARE(int(quint8(out[269])), 0);
        // Disabled, but still written.
        QCOMPARE(out.mid(472, 15), realisticWritten().mid(472, 15));
    }

    void enablingRules()
    {
        Config config;
        load(config, realisticBlock());
        QVERIFY(config.groupBoxConv->isEnabled());
        QVERIFY(config.lineEditSTpass->isEnabled());

        // Unchecking the secure trap disables its address and password but keeps their text, and
        // unchecking checkBoxConv disables its group while checkBoxUPS1 stays checked.
        config.checkBoxSecTrap->click();
        QVERIFY(!config.lineEditSNMPIP->isEnabled());
        QVERIFY(!config.lineEditSTpass->isEnabled());
        QCOMPARE(config.lineEditSNMPIP->text(), QString("192.168.1.21"));
        config.checkBoxConv->click();
        QVERIFY(!config.groupBoxConv->isEnabled());
        QVERIFY(config.checkBoxUPS1->isChecked());
        config.checkBoxSecTrap->click();
        QVERIFY(config.lineEditSNMPIP->isEnabled());

        // Disabled boxes are written as they stand.
        QVERIFY(config.RawWrite());
        const QByteArray out = handedOut(config);
        // Bytes 446 to 450 follow the boxes as they stand, the disabled group included.
        QCOMPARE(out.mid(446, 5), QByteArray("\0\1\0\1\0", 5));
        QCOMPARE(int(out[471]), 1);

        // A disabled address field is still checked.
        config.checkBoxSecTrap->click();
        config.lineEditSNMPIP->setText("1.2.3");
        config.toolBox1->setCurrentIndex(0);
        QVERIFY(!config.RawWrite());
        QCOMPARE(errorBox(config)->textLabelMeEr->text(),
                 QString("You entered wrong IP address."));
        // Page 4 is the toolbox page that holds the secure-trap address.
        QCOMPARE(config.toolBox1->currentIndex(), 4);
    }

    // Each check: its message in the error colour, its page, the field
    // focused and selected, and nothing of the block from that field on.
    void validation_data()
    {
        // field is the line edit given text; other is an optional second edit for the "at least
        // one" rows; page is the toolbox index expected after the failure.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("otherText");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("unwritten");

        const QString ip = "You entered wrong IP address.";
        const QString mac = "You entered wrong MAC address.";
        const QString email = "You entered wrong email address.";
        const QString one = "You have to enter at least one number.";
        auto row = [](const char *name, const char *field, const char *text, const char *other,
                      const char *otherText, const char *focus, const QString &message, int page,
                      int unwritten) {
            QTest::newRow(name) << field << text << other << otherText << focus << message << page
                                << unwritten;
        };
        row("1", "lineEditN_IP", "", "", "", "lineEditN_IP", ip, 0, 0);
        row("2", "lineEditN_Mask", "255.255.256.0", "", "", "lineEditN_Mask", ip, 0, 4);
        row("3", "lineEditN_GW", "1.2.3", "", "", "lineEditN_GW", ip, 0, 8);
        row("4", "lineEditS_IP", "", "", "", "lineEditS_IP", ip, 1, 27);
        row("5", "lineEditS_email", "a@b@c.d", "", "", "lineEditS_email", email, 1, 51);
        row("6", "lineEditUET1", "nobody", "", "", "lineEditUET1", email, 2, 71);
        row("7", "lineEditUET2", "x@y", "", "", "lineEditUET2", email, 2, 91);
        row("8", "lineEditUET1", "", "lineEditUET2", "", "lineEditUET1",
            "You have to enter at least one email address.", 2, 111);
        row("9", "lineEditU_SMSN1", "38591123", "", "", "lineEditU_SMSN1",
            "You entered wrong SMS number.", 2, 111);
        row("10", "lineEditU_SMSN2", "1", "", "", "lineEditU_SMSN2",
            "You entered wrong SMS number.", 2, 120);
        row("11", "lineEditU_SMSN1", "38591123a", "lineEditU_SMSN2", "", "lineEditU_SMSN1", one,
            2, 120);
        row("12", "lineEditRing1", "12345678", "", "", "lineEditRing1",
            "You entered wrong Ring number.", 2, 410);
        row("13", "lineEditRing2", "1234", "", "", "lineEditRing2",
            "You entered wrong Ring number.", 2, 419);
        row("14", "lineEditRing1", "", "", "", "lineEditRing1", one, 2, 419);
        row("15", "lineEditTrap1", "", "", "", "lineEditTrap1", ip, 2, 429);
        row("16", "lineEditSecMac", "", "", "", "lineEditSecMac", mac, 4, 451);
        row("17", "lineEditSecIP", "", "", "", "lineEditSecIP", ip, 4, 457);
        row("18", "lineEditSecMac2", "", "", "", "lineEditSecMac2", mac, 4, 461);
        row("19", "lineEditSecIP2", "300.1.1.1", "", "", "lineEditSecIP2", ip, 4, 467);
        row("20", "lineEditSNMPIP", "", "", "", "lineEditSNMPIP", ip, 4, 472);
        row("21", "lineEditMac", "", "", "", "lineEditMac", mac, 0, 487);
    }

    void validation()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, other);
        QFETCH(QString, otherText);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        QFETCH(int, page);
        QFETCH(int, unwritten);

        Config config;
        load(config, realisticBlock());
        // A first Apply hands out a whole block; a failed one must not
        // leave fields of it behind from the failing field on.
        QVERIFY(config.RawWrite());
        // No row expects page 3, so any page switch the failure makes is visible.
        config.toolBox1->setCurrentIndex(3);
        config.show();
        QVERIFY(QTest::qWaitForWindowActive(&config));

        QLineEdit *edit = config.findChild<QLineEdit *>(field);
        edit->setText(text);
        if (!other.isEmpty())
            config.findChild<QLineEdit *>(other)->setText(otherText);
        config.pushButtonOK->click();

        MessageErr *box = errorBox(config);
        QTRY_VERIFY(box->isVisible());
        QVERIFY(config.isVisible());
        QCOMPARE(box->textLabelMeEr->text(), message);
        // The error text is drawn in the colour (100, 10, 10).
        QCOMPARE(box->textLabelMeEr->palette().color(QPalette::WindowText), QColor(100, 10, 10));
        QCOMPARE(config.toolBox1->currentIndex(), page);
        QLineEdit *focused = config.findChild<QLineEdit *>(focus);
        QCOMPARE(config.focusWidget(), static_cast<QWidget *>(focused));
        // A masked field selects what it shows, blanks included.
        QCOMPARE(focused->selectedText(), focused->displayText());

        const QByteArray out = handedOut(config);
        QCOMPARE(out.size(), 617);
        // The failed Apply zeroes the handed-out block from the failing field on, while the bytes
        // before it, such as the device IP, keep the earlier Apply's values.
        QCOMPARE(out.mid(unwritten), QByteArray(617 - unwritten, '\0'));
        if (unwritten > 0)
            QCOMPARE(out.left(4), QByteArray("\xC0\xA8\x01\x0A"));
        box->close();
    }

    // The checks on recipients and numbers follow the action boxes.
    void actionBoxesDecideTheChecks()
    {
        Config config;
        load(config, realisticBlock());
        // Only A4 stays checked, so the recipient and number checks are off.
        for (QCheckBox *box : {config.checkBoxA1, config.checkBoxA2, config.checkBoxA3})
            box->setChecked(false);
        config.lineEditUET1->setText("no at sign");
        config.lineEditU_SMSN1->setText("123");
        config.lineEditRing1->clear();
        config.lineEditRing2->clear();
        QVERIFY(config.RawWrite());
        // With the check off, a recipient without '@' is still written between '<' and '>'.
        QCOMPARE(handedOut(config).mid(71, 12), QByteArray("<no at sign>"));

        // A text that is no number counts as empty, and is written as typed.
        config.checkBoxA2->setChecked(true);
        config.lineEditU_SMSN1->setText("38591123a");
        QVERIFY(config.RawWrite());
        QCOMPARE(handedOut(config).mid(111, 9), QByteArray("38591123a"));
        config.lineEditU_SMSN2->clear();
        // Once SmsNumber2 is cleared as well, neither SMS field holds a number.
        QVERIFY(!config.RawWrite());
        QCOMPARE(errorBox(config)->textLabelMeEr->text(),
                 QString("You have to enter at least one number."));

        // Only the first failure is reported; once mended, the next shows.
        config.lineEditU_SMSN2->setText("385981234");
        // The gateway on page 0 comes before the device MAC in check order, so the gateway is
        // reported first.
        config.lineEditN_GW->clear();
        config.lineEditMac->clear();
        QVERIFY(!config.RawWrite());
        QCOMPARE(config.toolBox1->currentIndex(), 0);
        QCOMPARE(config.focusWidget(), static_cast<QWidget *>(config.lineEditN_GW));
        config.lineEditN_GW->setText("192.168.1.1");
        QVERIFY(!config.RawWrite());
        QCOMPARE(errorBox(config)->textLabelMeEr->text(), QString("You entered wrong MAC address."));
        QCOMPARE(config.focusWidget(), static_cast<QWidget *>(config.lineEditMac));
    }

    void failedApplyKeepsTheDialogOpen()
    {
        Config config;
        load(config, realisticBlock());
        config.lineEditN_IP->clear();
        bool stayedOpen = false;
        answerNextModal<Config>([&stayedOpen](Config *dialog) {
            dialog->pushButtonOK->click();
            // Apply fails on the empty IP, so the dialog must still be visible right after the
            // click.
            stayedOpen = dialog->isVisible();
            errorBox(*dialog)->close();
            dialog->pushButtonCancel->click();
        });
        QCOMPARE(config.exec(), int(QDialog::Rejected));
        QVERIFY(stayedOpen);
        // No Apply succeeded, so there is nothing to hand out.
        QCOMPARE(config.GetData(nullptr), 0);
    }

    // One dialog serves every command: it reopens on the page it closed on.
    void pageKeptBetweenRuns()
    {
        Config config;
        QCOMPARE(config.toolBox1->currentIndex(), 0);
        load(config, realisticBlock());
        answerNextModal<Config>([](Config *dialog) {
            dialog->toolBox1->setCurrentIndex(4);
            dialog->pushButtonCancel->click();
        });
        QCOMPARE(config.exec(), int(QDialog::Rejected));

        QByteArray next = realisticBlock();
        putBytes(next, 461, {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01});
        load(config, next);
        // The toolbox index survives exec() and the next load, while the fields show the new
        // block.
        QCOMPARE(config.toolBox1->currentIndex(), 4);
        QCOMPARE(config.lineEditSecMac2->text(), QString("DEADBEEF0001"));

        // After a refused Apply, the page of the refused field.
        config.lineEditUET2->setText("x@y");
        int page = -1;
        answerNextModal<Config>([&page](Config *dialog) {
            dialog->pushButtonOK->click();
            // The refused Recipient2 field is on page 2.
            page = dialog->toolBox1->currentIndex();
            errorBox(*dialog)->close();
            dialog->reject();
        });
        config.exec();
        QCOMPARE(page, 2);
        load(config, realisticBlock());
        QCOMPARE(config.toolBox1->currentIndex(), 2);
    }

    void changePassword()
    {
        Config config;
        load(config, realisticBlock(), "admin");

        // Refused: the block keeps the password it came with.
        answerNextModal<NewPas>([](NewPas *dialog) { dialog->pushButtonNP2->click(); });
        // ChangePass returns false when the NewPas dialog is refused with pushButtonNP2.
        QVERIFY(!config.ChangePass());
        QVERIFY(config.RawWrite());
        QCOMPARE(handedOut(config).mid(537, 30), codedPassword("admin").leftJustified(30, '\0'));

        answerNextModal<NewPas>([](NewPas *dialog) {
            QCOMPARE(dialog->objectName(), QString("newpassword"));
            dialog->lineEditNP1->setText("admin");
            dialog->lineEditNP2->setText("Longer.Secret15");
            dialog->lineEditNP3->setText("Longer.Secret15");
            dialog->pushButtonNP1->click();
        });
        QVERIFY(config.ChangePass());
        // The NewPas dialog no longer exists once ChangePass returns.
        QVERIFY(config.findChildren<NewPas *>().isEmpty());
        QVERIFY(config.RawWrite());
        const QByteArray out = handedOut(config);
        QCOMPARE(out.mid(537, 30), codedPassword("Longer.Secret15").leftJustified(30, '\0'));
        QCOMPARE(out.mid(537, 20), QByteArray("TG9uZ2VyLlNlY3JldDE1"));

        // The next command starts from its caller's password again.
        load(config, realisticBlock(), "admin");
        QVERIFY(config.RawWrite());
        QCOMPARE(handedOut(config).mid(537, 30), codedPassword("admin").leftJustified(30, '\0'));
    }

    void changePasswordButton()
    {
        Config config;
        load(config, realisticBlock());
        bool opened = false;
        answerNextModal<NewPas>([&opened](NewPas *dialog) {
            opened = true;
            dialog->reject();
        });
        // The button opens NewPas; rejecting it merely ends the run.
        config.pushButtonChanPass->click();
        QVERIFY(opened);
    }

    // test() shows the block just built; a refused one changes nothing.
    void testShowsTheBuiltBlock()
    {
        Config config;
        load(config, realisticBlock());
        config.lineEditMac->setText("00aabbccddee");
        config.test();
        // After a successful build, test() refills the form from that block, so the MAC shows in
        // upper case.
        QCOMPARE(config.lineEditMac->text(), QString("00AABBCCDDEE"));
        QCOMPARE(config.lineEditN_Name->text(), QString("UPS-Room-2"));

        config.lineEditN_GW->clear();
        config.lineEditMac->setText("00aabbccddee");
        config.test();
        errorBox(config)->close();
        // A refused build leaves the form as typed and raises the error box, which is closed here.
        QCOMPARE(config.lineEditMac->text(), QString("00aabbccddee"));
        QCOMPARE(config.lineEditSTpass->text(), QString("s3cret!"));
    }
};

TOLM_TEST_CLASS(TestConfigDialog)
#include "tst_configdialog.moc"

/*
 * Checks what a freshly built Config dialog holds: its window settings, the five pages of its tool
 * box, the captions, length limits and input masks of its fields, its buttons, its start state,
 * its focus chain, and that Cancel and Escape both reject it. Each data-driven slot pairs a _data
 * function, which adds columns and named rows, with a slot that fetches one row and builds its own
 * Config, so no test sees another's edits. Only macFields shows the dialog, and only
 * cancelAndEscapeReject runs it modally, answering it through answerNextModal.
 */
#include "config.h"
#include "modaldriver.h"
#include "testregistry.h"

#include <QTest>

// The configuration form as built, before any block is shown.
class TestConfigForm : public QObject
{
    Q_OBJECT

private slots:
    void window()
    {
        // The default-constructed dialog takes the object name Config and is already modal without
        // any arguments.
        Config unnamed;
        QCOMPARE(unnamed.objectName(), QString("Config"));
        QVERIFY(unnamed.isModal());

        QWidget parent;
        // The third argument is false, yet the test still expects a modal dialog, so modality does
        // not follow that flag.
        Config config(&parent, "Configure", false);
        QCOMPARE(config.objectName(), QString("Configure"));
        QVERIFY(config.isModal());
        QCOMPARE(config.windowTitle(), QString("Configuration"));
        QVERIFY(!config.windowIcon().isNull());
        // Only lower bounds are checked, so a larger window still passes.
        QVERIFY(config.width() >= 490 && config.height() >= 640);

        // Titles are compared character for character, so any change to a page title must be
        // copied here exactly.
        const QStringList titles = {"Network", "SMTP", "UPS monitor confguration",
                                    "USB -> RS-232 converter", "Security"};
        QCOMPARE(config.toolBox1->count(), 5);
        for (int page = 0; page < 5; ++page)
            QCOMPARE(config.toolBox1->itemText(page), titles[page]);
        QCOMPARE(config.toolBox1->currentIndex(), 0);
        // Page index 3 must be the widget named page_2, so reordering the pages breaks this check.
        QCOMPARE(config.toolBox1->widget(3), static_cast<QWidget *>(config.page_2));
        QCOMPARE(config.textLabel5_6->buddy(), static_cast<QWidget *>(config.lineEditSNMPIP));
        // The serial-number and firmware labels start blue and with no text.
        QCOMPARE(config.textLabelSN->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(config.textLabelFSN->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(config.textLabelSN->text().isEmpty());
        QVERIFY(config.textLabelFSN->text().isEmpty());
    }

    // Each row is named after the object it checks, so a failure report names the widget directly.
    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const QList<QPair<QString, QString>> texts = {
            {"textLabel4", "Station name:"}, {"textLabel1", "IP address:"},
            {"textLabel2", "Netmask:"}, {"textLabel3", "Gateway:"},
            {"textLabel1_3", "MAC address:"}, {"textLabel5", "Server IP address:"},
            {"textLabel6", "Domain:"}, {"textLabel7", "Email from:"},
            {"groupBox17", "Email"}, {"textLabel7_2", "Email To 1:"},
            {"textLabel7_2_2", "Email To 2:"}, {"groupBox18", "GSM settings"},
            {"textLabel8", "SMS Number 1:"}, {"textLabel9", "SMS Number 2:"},
            {"textLabel10", "SMS text if no power detected:"},
            {"textLabel10_2", "SMS text if power detected:"},
            {"checkBoxSMS_ON",
             "Send SMS if UPS is switched off from backup mode  (power is present)"},
            {"textLabel8_2", "Ring Number 1:"}, {"textLabel9_2", "Ring Number 2:"},
            {"checkBoxRing_ON",
             "Ring the number if UPS is switched off from backup mode  (power is present)"},
            {"groupBox19", "Trap"}, {"textLabel11", "SNMP trap IP:"},
            {"textLabel12", "Password:"}, {"groupBox20", "Actions"},
            {"checkBoxA1", "Send email"}, {"checkBoxA2", "Send SMS"}, {"checkBoxA3", "Ring"},
            {"checkBoxA4", "SNMP trap"},
            {"textLabel13", "Remaing battery capacity to do selected actions:"},
            {"checkBoxConv", "Enable conversion"}, {"groupBoxConv", "Conversion"},
            {"checkBoxUPS1", "UPS1 to RS-232"}, {"checkBoxUPS2", "UPS2 to RS-232"},
            {"checkBoxUPS3", "UPS3 to RS-232"}, {"checkBoxUPS4", "UPS4 to RS-232"},
            {"pushButtonChanPass", "Change Password"}, {"textLabel14", "MAC security 1"},
            {"textLabel15", "IP security 1"}, {"textLabel16", "MAC security 2"},
            {"textLabel17", "IP security 2"}, {"textLabel5_6", "SNMP trap IP:"},
            {"textLabelSTpass", "SNMP trap password:"}, {"checkBoxSecTrap", "Enable secure trap"},
            {"textLabel1_2", "Serial number:"}, {"textLabel3_2", "Firmware version:"},
            {"pushButtonOK", "&Apply"}, {"pushButtonCancel", "&Cancel"},
        };
        for (const auto &entry : texts)
            QTest::newRow(qPrintable(entry.first)) << entry.first << entry.second;
    }

    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        Config config;
        QObject *widget = config.findChild<QObject *>(name);
        QVERIFY(widget);
        // A group box keeps its caption in the title property, and any other widget is read
        // through text.
        const char *property = qobject_cast<QGroupBox *>(widget) ? "title" : "text";
        // A property the widget lacks gives an invalid QVariant whose string is empty, so the
        // compare fails instead of crashing.
        QCOMPARE(widget->property(property).toString(), text);
    }

    void lineEdits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<bool>("masked");
        const QList<QPair<QString, int>> limits = {
            {"lineEditN_Name", 14}, {"lineEditS_domain", 20}, {"lineEditS_email", 17},
            {"lineEditUET1", 17}, {"lineEditUET2", 17}, {"lineEditU_SMSN1", 9},
            {"lineEditU_SMSN2", 9}, {"lineEditSMStextKO", 19}, {"lineEditSMStextOK", 19},
            {"lineEditRing1", 9}, {"lineEditRing2", 9}, {"lineEditU_pass", 10},
            {"lineEditSTpass", 10},
        };
        // lineEditU_pass and lineEditSTpass are the only names here ending in pass, so only those
        // two rows expect Password echo mode.
        for (const auto &limit : limits)
            QTest::newRow(qPrintable(limit.first)) << limit.first << limit.second
                                                  << limit.first.endsWith("pass");
    }

    // Texts set from a block are cut to the field's length, as typing is.
    void lineEdits()
    {
        QFETCH(QString, name);
        QFETCH(int, maxLength);
        QFETCH(bool, masked);
        Config config;
        QLineEdit *edit = config.findChild<QLineEdit *>(name);
        QVERIFY(edit);
        QCOMPARE(edit->maxLength(), maxLength);
        QCOMPARE(edit->echoMode(), masked ? QLineEdit::Password : QLineEdit::Normal);
        QVERIFY(edit->text().isEmpty());
        // Forty sevens go in through setText and the line edit cuts them to maxLength, for example
        // 14 kept for lineEditN_Name.
        edit->setText(QString(40, QChar('7')));
        QCOMPARE(edit->text(), QString(maxLength, QChar('7')));
    }

    void addressFields()
    {
        Config config;
        const QList<QLineEdit *> fields = {
            config.lineEditN_IP, config.lineEditN_Mask, config.lineEditN_GW,
            config.lineEditS_IP, config.lineEditTrap1, config.lineEditSecIP,
            config.lineEditSecIP2, config.lineEditSNMPIP};
        for (QLineEdit *field : fields) {
            // Qt leaves the default blank out of the mask it reports.
            QCOMPARE(field->inputMask(), QString("000.000.000.000"));
            // With nothing entered, text() returns only the three dots, while displayText() shows
            // blanks in every digit slot.
            QCOMPARE(field->text(), QString("..."));
            QCOMPARE(field->displayText(), QString("   .   .   .   "));
            QCOMPARE(field->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
            // Fixed horizontal policy plus a minimum width keeps the fields from shrinking below
            // room for a full address.
            QVERIFY(field->minimumWidth() >= 100);
        }
        // A full dotted address fits the mask and is returned unchanged.
        config.lineEditN_IP->setText("192.168.1.10");
        QCOMPARE(config.lineEditN_IP->text(), QString("192.168.1.10"));
    }

    void macFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The rows show what the field keeps: hex digits of either case up to twelve, while a
        // colon or G is dropped and typing carries on.
        QTest::newRow("twelve mixed case") << "00aaBBccDDef" << "00aaBBccDDef";
        QTest::newRow("thirteenth digit") << "0011223344556" << "001122334455";
        QTest::newRow("colon") << "00:11" << "0011";
        QTest::newRow("letter after F") << "0G1" << "01";
    }

    void macFields()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Config config;
        // keyClicks needs a shown and exposed window, so the dialog is shown before any field is
        // typed into.
        config.toolBox1->setCurrentIndex(4);
        config.show();
        QVERIFY(QTest::qWaitForWindowExposed(&config));
        for (QLineEdit *field : {config.lineEditSecMac, config.lineEditSecMac2, config.lineEditMac}) {
            // The page is switched before each field: page 0 for lineEditMac and page 4 for the
            // two security MAC fields.
            config.toolBox1->setCurrentIndex(field == config.lineEditMac ? 0 : 4);
            QTest::keyClicks(field, typed);
            QCOMPARE(field->text(), kept);
            // maxLength stays at Qt's default of 32767, so the twelve-digit cap seen above does
            // not come from a length limit.
            QCOMPARE(field->maxLength(), 32767);
        }
    }

    void capacity()
    {
        Config config;
        QCOMPARE(config.spinBoxCAP->value(), 0);
        QCOMPARE(config.spinBoxCAP->minimum(), 0);
        QCOMPARE(config.spinBoxCAP->maximum(), 100);
        QCOMPARE(config.spinBoxCAP->suffix(), QString(" %"));
        // setValue clamps to the range: 150 becomes 100 and is shown with the suffix as "100 %".
        config.spinBoxCAP->setValue(150);
        QCOMPARE(config.spinBoxCAP->text(), QString("100 %"));
        // A value below the minimum, such as -3, is clamped up to 0.
        config.spinBoxCAP->setValue(-3);
        QCOMPARE(config.spinBoxCAP->value(), 0);
    }

    void buttons()
    {
        Config config;
        // Alt+A and Alt+C come from the ampersands in the captions "&Apply" and "&Cancel".
        QCOMPARE(config.pushButtonOK->shortcut(), QKeySequence("Alt+A"));
        QCOMPARE(config.pushButtonCancel->shortcut(), QKeySequence("Alt+C"));
        QCOMPARE(config.pushButtonOK->toolTip(), QString("Save changes"));
        QCOMPARE(config.pushButtonCancel->toolTip(), QString("Undo changes"));
        QVERIFY(!config.pushButtonOK->icon().isNull());
        QVERIFY(!config.pushButtonCancel->icon().isNull());
        QCOMPARE(config.pushButtonOK->maximumSize(), QSize(80, 30));
        QCOMPARE(config.pushButtonCancel->minimumSize(), QSize(80, 30));
        // Change Password is not an auto-default button, so getting focus does not make it the
        // button that Enter presses.
        QVERIFY(!config.pushButtonChanPass->autoDefault());
        QVERIFY(config.pushButtonChanPass->icon().isNull());
        QVERIFY(config.pushButtonChanPass->shortcut().isEmpty());
        QCOMPARE(config.lineEditSTpass->minimumWidth(), 120);
        QCOMPARE(config.lineEditSTpass->maximumWidth(), 120);
    }

    void startState()
    {
        Config config;
        // QVERIFY2 attaches the object name, so a failure names the disabled widget.
        for (QWidget *widget : config.findChildren<QWidget *>())
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
        for (QCheckBox *box : config.findChildren<QCheckBox *>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    }

    // No tab order of its own: focus follows the order the fields are made.
    void focusOrder()
    {
        Config config;
        const QStringList expected = {
            "lineEditN_Name", "lineEditN_IP", "lineEditN_Mask", "lineEditN_GW", "lineEditMac",
            "lineEditS_IP", "lineEditS_domain", "lineEditS_email", "lineEditUET1",
            "lineEditUET2", "lineEditU_SMSN1", "lineEditU_SMSN2", "lineEditSMStextKO",
            "lineEditSMStextOK", "lineEditRing1", "lineEditRing2", "lineEditTrap1",
            "lineEditU_pass", "lineEditSecMac", "lineEditSecIP", "lineEditSecMac2",
            "lineEditSecIP2", "lineEditSNMPIP", "lineEditSTpass"};
        QStringList chain;
        // The walk starts after the dialog and stops once the chain comes back round to it.
        for (QWidget *w = config.nextInFocusChain(); w != &config; w = w->nextInFocusChain())
            if (qobject_cast<QLineEdit *>(w) && w->parentWidget() != config.spinBoxCAP)
                chain << w->objectName();
        QCOMPARE(chain, expected);
    }

    void cancelAndEscapeReject()
    {
        Config config;
        // The answer is set up before exec, since exec does not return until the dialog closes.
        answerNextModal<Config>([](Config *dialog) { dialog->pushButtonCancel->click(); });
        QCOMPARE(config.exec(), int(QDialog::Rejected));
        // The same dialog object is run a second time, and Escape in a QDialog calls reject.
        answerNextModal<Config>([](Config *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QCOMPARE(config.exec(), int(QDialog::Rejected));
    }
};

TOLM_TEST_CLASS(TestConfigForm)
#include "tst_configform.moc"

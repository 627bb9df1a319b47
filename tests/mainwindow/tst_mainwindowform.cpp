/*
 * Checks the main window as it first appears and how it behaves under the keyboard and on closing.
 * Each slot builds its own MainWindowProbe, so no widget state carries from one slot to the next.
 * Form checks read the window's public widgets directly: the title, the empty 20 by 4 table, which
 * buttons start enabled, and each button's text, shortcut, tip and fixed size. Behaviour checks
 * cover the following: Return, Enter and Tab; a button whose click changes nothing; the first
 * frame sent over a SimNetwork; and that every way of closing ends the event loop and takes the
 * owned dialogs with the window.
 */
#include "mainwindowprobe.h"
#include "messageerr.h"
#include "monitor.h"
#include "simbytes.h"
#include "simnetwork.h"
#include "testregistry.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

// The main window as the user first meets it.
class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void startState()
    {
        MainWindowProbe window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(window.windowTitle(), QString("Professional UPS monitor with GSM gateway"));
        // The table has 20 rows before any device is found.
        QCOMPARE(window.MainTable->rowCount(), 20);
        QCOMPARE(window.MainTable->columnCount(), 4);
        const QStringList headers = {"Name", "Status", "Events", "IP address"};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(window.MainTable->horizontalHeaderItem(column)->text(), headers[column]);
        // Every cell, not just the visible text, must be absent: the table starts with no
        // QTableWidgetItem at all, so code that reads a cell must handle null.
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 4; ++column)
                QVERIFY(!window.MainTable->item(row, column));
        // Minimums: a column grows to its longest text in the font in use.
        QVERIFY(window.MainTable->columnWidth(0) >= 200);
        QVERIFY(window.MainTable->columnWidth(3) >= 80);

        // The enabled buttons, in this order, are also the tab chain that
        // tabOrderFollowsTheButtons expects after pushButtonMW1.
        const QList<QPushButton *> enabled = {window.pushButtonMW1, window.pushButtonMW7,
                                              window.pushButtonMW6, window.pushButtonMW5,
                                              window.pushButtonMW21};
        const QList<QPushButton *> disabled = {window.pushButtonMW8, window.pushButtonMW2,
                                               window.pushButtonMW3, window.pushButtonMW4,
                                               window.pushButtonMW12};
        for (QPushButton *button : enabled)
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        for (QPushButton *button : disabled)
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));

        QCOMPARE(window.lineEditMW1->text(), QString("..."));
        // The input mask shows each empty octet as three spaces between the dots, while text()
        // holds only the dots.
        QCOMPARE(window.lineEditMW1->displayText(), QString("   .   .   .   "));
        QCOMPARE(window.textLabelOFF->text(),
                 QString("<font color=\"#dc0000\"><b>OFF Line</b></font>"));
        // Nothing ticks before the user acts; a first failed read gives no
        // message (tested with the link).
        QVERIFY(!window.anyTimerRunning());
        // The UDP socket is already bound once the constructor returns.
        QCOMPARE(window.udpSock->state(), QAbstractSocket::BoundState);
    }

    // A frame sent with the length in force before any command set one is
    // a standard frame.
    void firstFrameIsAStandardOne()
    {
        SimNetwork net(1);
        QVERIFY(net.start());
        MainWindowProbe window;
        window.peerAddr = net.device(0)->address();
        // The buffer is zeroed, so only the first two bytes carry a value.
        std::array<unsigned char, 2048> frame{};
        frame[0] = frame[1] = 0xEE;
        window.SendFrame(frame.data(), SimNetwork::kPort);
        // Waits up to 30 seconds for the device to log one datagram.
        QVERIFY(net.waitForRecords(1, 30000));
        // 959 is the same length that tst_monitorcommand requires frameLen to hold after every
        // command.
        QCOMPARE(net.records()[0].data, simFrame(simBytes({0xEE, 0xEE}), 959));
    }

    // An empty shortcut column yields an empty QKeySequence, so Scan and Change IP have none.
    // Trailing spaces in "Change IP " and "&Default " are compared exactly.
    void buttonTexts_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("scan") << "pushButtonMW1" << "Scan" << "" << "Scan for available devices";
        QTest::newRow("ip") << "pushButtonMW7" << "Change IP " << "" << "Change Tolm's IP address";
        QTest::newRow("defaults") << "pushButtonMW8" << "&Default " << "Alt+D" << "Load default values";
        QTest::newRow("configure") << "pushButtonMW2" << "&Configure" << "Alt+C"
                                   << "Configure current Tolm device";
        QTest::newRow("monitor") << "pushButtonMW3" << "&Monitor" << "Alt+M" << "Show monitor data";
        QTest::newRow("firmware") << "pushButtonMW4" << "&Firmware" << "Alt+F" << "Upload new firmware";
        QTest::newRow("clock") << "pushButtonMW12" << "Date/&Time" << "Alt+T" << "Basic settings";
        QTest::newRow("about") << "pushButtonMW6" << "&About" << "Alt+A" << "About application";
        QTest::newRow("exit") << "pushButtonMW5" << "&Exit" << "Alt+E" << "Exit from Tolm Configurator";
    }

    void buttonTexts()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(QString, toolTip);
        MainWindowProbe window;
        auto *widget = window.findChild<QPushButton *>(button);
        QVERIFY(widget);
        QCOMPARE(widget->text(), text);
        QCOMPARE(widget->shortcut(), QKeySequence(shortcut));
        QCOMPARE(widget->toolTip(), toolTip);
        // Neither auto-default nor default, which is why enterTriggersNoButton finds no click.
        QVERIFY(!widget->autoDefault());
        QVERIFY(!widget->isDefault());
        QVERIFY(!widget->icon().isNull());
        // Minimum and maximum both 100 by 30 pin every button to one size.
        QCOMPARE(widget->minimumSize(), QSize(100, 30));
        QCOMPARE(widget->maximumSize(), QSize(100, 30));
    }

    void enterTriggersNoButton()
    {
        MainWindowProbe window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<QSignalSpy *> spies;
        // Spies cover every push button found in the window, including any that the lists above
        // leave out.
        for (QPushButton *button : window.findChildren<QPushButton *>())
            spies << new QSignalSpy(button, &QPushButton::clicked);
        window.pushButtonMW7->setFocus();
        QTest::keyClick(&window, Qt::Key_Return);
        // Both Return and the keypad Enter are sent, and neither may click a button or close the
        // window.
        QTest::keyClick(&window, Qt::Key_Enter);
        for (QSignalSpy *spy : spies)
            QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
        QVERIFY(window.isVisible());
    }

    void tabOrderFollowsTheButtons()
    {
        MainWindowProbe window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window must be active for setFocus and Tab to move real focus.
        window.activateWindow();
        window.pushButtonMW1->setFocus();
        // Disabled buttons take no focus, so Tab skips the five buttons that startState finds
        // disabled.
        const QList<QWidget *> expected = {window.pushButtonMW7, window.pushButtonMW6,
                                           window.pushButtonMW5, window.pushButtonMW21,
                                           window.lineEditMW1};
        for (QWidget *next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // ClickFocus keeps the table out of the Tab chain.
        QCOMPARE(window.MainTable->focusPolicy(), Qt::ClickFocus);
    }

    void connectButtonDoesNothing()
    {
        MainWindowProbe window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QHostAddress before = window.peerAddr;
        // Clicking pushButtonMW21 must leave the peer address, the offline label and the error box
        // as they were.
        QTest::mouseClick(window.pushButtonMW21, Qt::LeftButton);
        QCOMPARE(window.peerAddr, before);
        QCOMPARE(window.textLabelOFF->text(),
                 QString("<font color=\"#dc0000\"><b>OFF Line</b></font>"));
        QVERIFY(!window.errDlg->isVisible());
    }

    void closingEndsTheProgram_data()
    {
        // 0, 1 and 2 select the branches of the lambda queued in closingEndsTheProgram.
        QTest::addColumn<int>("how");
        QTest::newRow("exit button") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("close") << 2;
    }

    // The window ends the event loop as the last window, as in the program.
    void closingEndsTheProgram()
    {
        QFETCH(int, how);
        // Allocated on the heap because it is deleted by hand after the event loop ends.
        auto *window = new MainWindowProbe;
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Queued with zero delay so the close happens inside the loop started by exec; closing
        // before exec would leave nothing running to end.
        QTimer::singleShot(0, window, [window, how] {
            if (how == 0)
                QTest::mouseClick(window->pushButtonMW5, Qt::LeftButton);
            else if (how == 1)
                QTest::keyClick(window, Qt::Key_Escape);
            else
                window->close();
        });
        QTimer safetyNet;
        safetyNet.setSingleShot(true);
        connect(&safetyNet, &QTimer::timeout, qApp, &QCoreApplication::quit);
        // Quits after 10 seconds in case closing the window never ends the loop.
        safetyNet.start(10000);
        QApplication::exec();
        // The timer still running proves the window, not the timer, ended the loop.
        QVERIFY(safetyNet.isActive());
        QVERIFY(window->isHidden());

        // The QPointers turn null only if deleting the window also deletes both dialogs.
        QPointer<MessageErr> errBox = window->errDlg;
        QPointer<Monitor> monitor = window->monitorDlg;
        delete window;
        QVERIFY(errBox.isNull());
        QVERIFY(monitor.isNull());
    }
};

TOLM_TEST_CLASS(TestMainWindowForm)
#include "tst_mainwindowform.moc"

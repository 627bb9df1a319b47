#ifndef COMMANDSUPPORT_H
#define COMMANDSUPPORT_H

#include "config.h"
#include "infomes2.h"
#include "mainwindowprobe.h"
#include "messageerr.h"
#include "modalscript.h"
#include "simbytes.h"
#include "simnetwork.h"

#include <QDeadlineTimer>
#include <QList>
#include <QTest>
#include <QThread>
#include <QUdpSocket>
#include <functional>
#include <memory>

// Shared by the tests of the commands that talk to the current device.

namespace cmdtest {

const QString kNoReply =
    "There is no reply from tolm device.\nPlease check connection and power source.";
const QString kWrongPassword = "You entered incorrect password.\nAccess denied.";
// What the online indicator shows.
const QString kOffLine = "<font color=\"#dc0000\"><b>OFF Line</b></font>";
const QString kChecking = "<font color=\"#009deb\"><b>Checking...</b></font>";
const QString kOnLine = "<font color=\"#00aa00\"><b>ON Line</b></font>";

// Makes the device the current one, as selecting its row does.
inline void makeCurrent(MainWindowProbe &window, const SimDevice *device)
{
    const quint32 address = device->address().toIPv4Address();
    window.curIPnum = address;
    window.LongToIP(address, window.curIP);
    window.peerAddr = device->address();
    for (QPushButton *button : {window.pushButtonMW8, window.pushButtonMW2, window.pushButtonMW3,
                                window.pushButtonMW4, window.pushButtonMW12})
        button->setEnabled(true);
}

// Datagrams a device sends in one go (copies of an answer, the answers a
// stall held) reach the window together, as one burst on the wire does:
// when the first of them wakes the window's wait, the window reads nothing
// before the device has sent the rest. Otherwise one could slip in after the
// window has cleared its queue, at a moment no test can choose. Holds for
// the window's socket of now.
inline void takeBurstsWhole(MainWindowProbe &window, const SimNetwork &net)
{
    QObject::connect(window.udpSock, &QUdpSocket::readyRead, window.udpSock, [&net] {
        const QDeadlineTimer limit(5000);
        while (net.isSending() && !limit.hasExpired())
            QThread::yieldCurrentThread();
    });
}

// Undoes takeBurstsWhole: the window reads each datagram as it comes, so a
// copy sent right after its answer may arrive after the window has cleared
// its queue, or before.
inline void takeBurstsAsTheyCome(MainWindowProbe &window)
{
    QObject::disconnect(window.udpSock, &QUdpSocket::readyRead, nullptr, nullptr);
}

// The setting of every command test: one simulated device, made current in
// a fresh main window, and the script that answers the window's dialogs.
class CommandTest : public QObject
{
protected:
    std::unique_ptr<SimNetwork> net;
    std::unique_ptr<MainWindowProbe> window;
    std::unique_ptr<ModalScript> script;

    SimDevice *device() const { return net->device(0); }

    // setUp prepares the device before it starts listening.
    bool startSetting(const QString &password,
                      const std::function<void(SimDevice *)> &setUp = {})
    {
        net = std::make_unique<SimNetwork>(1);
        if (!password.isNull())
            device()->setPassword(password);
        if (setUp)
            setUp(device());
        if (!net->start())
            return false;
        window = std::make_unique<MainWindowProbe>();
        takeBurstsWhole(*window, *net);
        makeCurrent(*window, device());
        script = std::make_unique<ModalScript>();
        return true;
    }

    // Reads the configuration with this password and cancels the dialog.
    // The station name the dialog showed, or a null string when it did not
    // open.
    QString readConfiguration(const QString &password)
    {
        script = std::make_unique<ModalScript>();
        auto shown = std::make_shared<QString>();
        script->password(password);
        script->on<Config>([shown](Config *dialog) {
            *shown = dialog->lineEditN_Name->text();
            if (shown->isNull())
                *shown = "";
            dialog->pushButtonCancel->click();
        });
        window->Configure();
        return *shown;
    }

    // The dialogs the script met and did not expect.
    QStringList stopSetting()
    {
        const QStringList problems = script->problems();
        script.reset();
        window.reset();
        net.reset();
        return problems;
    }
};

// Every datagram the devices received before a marker that the window's
// socket sends now: whatever the command sent has arrived by then. A marker
// sent as a broadcast comes through the same socket as the broadcasts. Each
// marker is new, so that an earlier one cannot end the wait.
inline QList<SimRecord> settledRecords(const SimNetwork &net, MainWindowProbe &window,
                                       const QHostAddress &to)
{
    static int sent = 0;
    ++sent;
    const QByteArray marker =
        simBytes({0xEE, 0xEE, sent >> 24, sent >> 16, sent >> 8, sent});
    window.udpSock->writeDatagram(marker, to, SimNetwork::kPort);
    QList<SimRecord> records;
    const auto markerArrived = [&] {
        records = net.records();
        for (int i = 0; i < records.size(); ++i) {
            if (records[i].data == marker) {
                records = records.mid(0, i);
                return true;
            }
        }
        return false;
    };
    // Generous: the marker only has to pass the loopback.
    if (!QTest::qWaitFor(markerArrived, 30000))
        QTest::qFail("the marker datagram never reached the devices", __FILE__, __LINE__);
    // Earlier markers are no traffic of the window's.
    QList<SimRecord> traffic;
    for (const SimRecord &record : records)
        if (!record.data.startsWith(simBytes({0xEE, 0xEE})) || record.data.size() != 6)
            traffic << record;
    return traffic;
}

inline QString errorText(const MainWindowProbe &window)
{
    return window.errDlg->isVisible() ? window.errDlg->textLabelMeEr->text() : QString();
}

inline QColor errorColour(const MainWindowProbe &window)
{
    return window.errDlg->textLabelMeEr->palette().color(QPalette::WindowText);
}

// The texts of the information boxes that are up.
inline QStringList infoTexts(const MainWindowProbe &window)
{
    QStringList texts;
    for (const InfoMes2 *box : window.findChildren<InfoMes2 *>()) {
        if (box->isVisible())
            texts << box->objectName() + ": " + box->textLabelIM->text();
    }
    return texts;
}

// The messages a log table shows, down to its first empty row.
inline QStringList shownMessages(const QTableWidget *table)
{
    QStringList messages;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, 1);
        if (!item || item->text().isEmpty())
            break;
        messages << item->text();
    }
    return messages;
}

} // namespace cmdtest

#endif

#ifndef COMMANDSUPPORT_H
#define COMMANDSUPPORT_H

#include "mainwindowprobe.h"
#include "infomes2.h"
#include "messageerr.h"
#include "password.h"
#include "simbytes.h"
#include "simnetwork.h"

#include <QApplication>
#include <QList>
#include <QPair>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <functional>

// Shared by the tests of the commands that talk to the current device.

namespace cmdtest {

const QString kNoReply =
    "There is no reply from tolm device.\nPlease check connection and power source.";
const QString kWrongPassword = "You entered incorrect password.\nAccess denied.";

// Answers the modal dialogs a command opens, in order: each step waits for
// the active modal widget with its object name, then acts on it. Steps not
// taken by the time the object goes are dropped with it.
class ModalAnswers : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;

    void on(const QString &name, Action action)
    {
        m_steps.append({name, std::move(action)});
        schedule(0);
    }

    // Types the text into the password prompt and presses OK.
    void password(const QString &text)
    {
        on("pas", [text](QWidget *widget) {
            auto *prompt = qobject_cast<Password *>(widget);
            QVERIFY(prompt);
            prompt->lineEditPasw->setText(text);
            prompt->pushButtonPswOk->click();
        });
    }

    void cancelPassword()
    {
        on("pas", [](QWidget *widget) {
            auto *prompt = qobject_cast<Password *>(widget);
            QVERIFY(prompt);
            prompt->pushButtonPaswCan->click();
        });
    }

    int pending() const { return int(m_steps.size()); }

private:
    void schedule(int msecs)
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        QTimer::singleShot(msecs, this, [this] { poll(); });
    }

    void poll()
    {
        m_scheduled = false;
        if (m_steps.isEmpty())
            return;
        QWidget *active = QApplication::activeModalWidget();
        if (active && active->isVisible() && active->objectName() == m_steps.first().first) {
            const Action action = m_steps.takeFirst().second;
            action(active);
        }
        if (!m_steps.isEmpty())
            schedule(5);
    }

    QList<QPair<QString, Action>> m_steps;
    bool m_scheduled = false;
};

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

// Every datagram the devices received before a marker that the window's
// socket sends now: whatever the command sent has arrived by then. A marker
// sent as a broadcast comes through the same socket as the broadcasts.
inline QList<SimRecord> settledRecords(const SimNetwork &net, MainWindowProbe &window,
                                       const QHostAddress &to)
{
    const QByteArray marker = simBytes({0xEE, 0xEE});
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
    if (!QTest::qWaitFor(markerArrived, 5000))
        qWarning("the marker datagram never arrived");
    return records;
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

} // namespace cmdtest

#endif

// Exchange overhead: a configuration read, a clock read and a monitor read of
// 80 records, each by the configurator and by a bare request/reply loop on a
// plain QUdpSocket (the floor), side by side against the same simulated
// device, round after round.

#include "benchmodes.h"
#include "benchsupport.h"
#include "benchwindow.h"
#include "deviceframe.h"
#include "formwork.h"
#include "messageerr.h"
#include "monitor.h"
#include "promptanswers.h"
#include "simbytes.h"
#include "simnetwork.h"
#include "simrule.h"

#include <QApplication>
#include <QPair>
#include <QUdpSocket>

#include <array>
#include <functional>
#include <cstdio>

namespace {

using Buffer = std::array<unsigned char, 2048>;

const QString kPassword = "tolm";
constexpr int kRecords = 80;

// The bare loop: send, wait for the datagram, read it.
class Floor
{
public:
    explicit Floor(const QHostAddress &device) : m_device(device)
    {
        m_socket.bind(QHostAddress::AnyIPv4, 0);
    }

    bool exchange(const unsigned char *request, int length, Buffer &reply)
    {
        m_socket.writeDatagram(reinterpret_cast<const char *>(request), length, m_device,
                               frame::DevicePort);
        if (!m_socket.waitForReadyRead(1000))
            return false;
        QHostAddress sender;
        return m_socket.readDatagram(reinterpret_cast<char *>(reply.data()), qint64(reply.size()),
                                     &sender)
            > 0;
    }

    // The read request 1, 0, sub with the password, 962 bytes as the
    // configurator sends it.
    bool read(unsigned char subCommand)
    {
        Buffer request{};
        frame::putHeader(request.data(), 1, 0, subCommand);
        frame::putPassword(request.data(), kPassword, frame::PasswordForm::Whole);
        Buffer reply;
        return exchange(request.data(), frame::StandardLength + 3, reply)
            && frame::startsWith(reply.data(), {1, 0, 2});
    }

    // The discovery broadcast and the one device's answer.
    bool discover()
    {
        Buffer request{};
        request[0] = 0x49;
        Buffer reply;
        m_socket.writeDatagram(reinterpret_cast<const char *>(request.data()),
                               frame::StandardLength, QHostAddress(QHostAddress::Broadcast),
                               frame::DevicePort);
        if (!m_socket.waitForReadyRead(1000))
            return false;
        return m_socket.readDatagram(reinterpret_cast<char *>(reply.data()), qint64(reply.size()))
            > 0 && reply[0] == 0x49;
    }

    bool monitor()
    {
        Buffer request{};
        Buffer reply;
        frame::putHeader(request.data(), 5, 1, 1);
        frame::putPassword(request.data(), kPassword, frame::PasswordForm::Whole);
        if (!exchange(request.data(), frame::MonitorLength, reply)
            || !frame::startsWith(reply.data(), {5, 1, 1, 2}))
            return false;
        const int records = std::min<int>(reply[4], kRecords);
        for (int index = 0; index < records; ++index) {
            request.fill(0);
            frame::putHeader(request.data(), 5, 0, 1);
            request[3] = static_cast<unsigned char>(index);
            if (!exchange(request.data(), frame::MonitorLength, reply))
                return false;
        }
        return records == kRecords;
    }

private:
    QUdpSocket m_socket;
    QHostAddress m_device;
};

// The configurator's own socket code, as its commands run it, without the
// prompts and forms around it.
bool linkRead(BenchWindow &window, unsigned char subCommand)
{
    Buffer buffer{};
    window.missCount = 0;
    window.aimAtCurrentDevice();
    frame::putHeader(buffer.data(), 1, 0, subCommand);
    frame::putPassword(buffer.data(), window.curPassword, frame::PasswordForm::Whole);
    window.sendDatagram(buffer.data(), window.frameLen + 3);
    window.readStandardReply(buffer);
    return frame::startsWith(buffer.data(), {1, 0, 2});
}

bool linkMonitor(BenchWindow &window)
{
    unsigned char *rx = window.rxBuf.data();
    window.rxBuf.fill(0);
    window.missCount = 0;
    window.peerAddr = QHostAddress(quint32(window.curIPnum));
    frame::putHeader(rx, 5, 1, 1);
    frame::putPassword(rx, window.curPassword, frame::PasswordForm::Whole);
    window.frameLen = frame::MonitorLength;
    window.sendDatagram(rx, window.frameLen);
    window.waitForMore(200);
    window.rxBuf.fill(0);
    window.pollMode = 0;
    bool ok = window.ReadReply(rx, false) && frame::startsWith(rx, {5, 1, 1, 2});
    const int records = ok ? std::min<int>(rx[4], kRecords) : 0;
    for (int index = 0; ok && index < records; ++index) {
        window.rxBuf.fill(0);
        frame::putHeader(rx, 5, 0, 1);
        rx[3] = static_cast<unsigned char>(index);
        window.SendFrame(rx, window.udpPort);
        window.rxBuf.fill(0);
        ok = window.ReadReply(rx, false);
    }
    window.frameLen = frame::StandardLength;
    return ok && records == kRecords;
}

void fillDevice(SimDevice *device)
{
    device->setPassword(kPassword);
    device->setConfigBlock(device->state().makeConfigBlock());
    device->setClock(simDeviceTime(QDateTime::currentDateTime()));
    device->setStatus(simBytes({1, 1, 0, 0, 1, 1}));
    // 80 records: as many as the configurator reads, spread over the three logs.
    const QDateTime start = QDateTime::currentDateTime().addDays(-10);
    for (int i = 0; i < kRecords; ++i) {
        const quint8 type = i < 60 ? 0 : i < 70 ? 1 : 2;
        device->addLog(type, simLogRecord(start.addSecs(i * 3600),
                                          QStringLiteral("Power failure %1").arg(i)));
    }
}

struct Task {
    QString name;
    QHostAddress device;
    bool full;  // all three rows, or only the command's
    QList<double> floor, link, exchange, whole;
};

void report(const Task &task)
{
    const double floor = bench::median(task.floor);
    const double link = bench::median(task.link);
    const double exchange = bench::median(task.exchange);
    const double whole = bench::median(task.whole);
    if (task.full)
        bench::printRow(task.name + ": configurator's socket code only", bench::ms(link),
                        bench::ms(floor), bench::ratio(link, floor), "–", "–");
    bench::printRow(task.name + ": command, prompt answered → data shown", bench::ms(exchange),
                    bench::ms(floor), bench::ratio(exchange, floor), "≤ 1.2×",
                    bench::verdict(exchange <= 1.2 * floor));
    if (task.full)
        bench::printRow(task.name + ": whole command with its prompt", bench::ms(whole),
                        bench::ms(floor), bench::ratio(whole, floor), "–", "–");
}

} // namespace

int runExchange(int rounds)
{
    // The first device answers at once; the second 1 ms late, as a device
    // on a real network might.
    constexpr int kLateMs = 1;
    SimNetwork net(2);
    for (int i = 0; i < 2; ++i)
        fillDevice(net.device(i));
    net.device(1)->addRule(SimRule().always().delay(kLateMs));
    if (!net.start())
        return 1;
    const QHostAddress quick = net.device(0)->address();
    const QHostAddress late = net.device(1)->address();

    BenchWindow window;
    window.show();
    window.curPassword = kPassword;
    PromptAnswers answers(kPassword);
    qApp->installEventFilter(&answers);
    Floor floorQuick(quick);
    Floor floorLate(late);

    const QString lateName = QString(", device answering %1 ms late").arg(kLateMs);
    Task config{"configuration read", quick, true, {}, {}, {}, {}};
    Task clock{"clock read", quick, true, {}, {}, {}, {}};
    Task monitor{"monitor read, 80 records", quick, true, {}, {}, {}, {}};
    Task configLate{config.name + lateName, late, false, {}, {}, {}, {}};
    Task clockLate{clock.name + lateName, late, false, {}, {}, {}, {}};
    Task monitorLate{monitor.name + lateName, late, false, {}, {}, {}, {}};

    // Each measurement of a round: what it is, how to run it, where its time
    // goes. Within a task the order alternates from round to round, so that
    // none always runs first after the forms' work.
    struct Step {
        QString what;
        std::function<bool(bool counted)> run;
    };
    const auto timed = [](QList<double> &into, std::function<bool()> run) {
        return [&into, run](bool counted) {
            const double t0 = bench::nowMs();
            const bool ok = run();
            const double t1 = bench::nowMs();
            if (counted)
                into << t1 - t0;
            return ok;
        };
    };
    const auto command = [&answers](Task &task, std::function<bool()> run,
                                     std::function<bool()> check) {
        return [&task, &answers, run, check](bool counted) {
            answers.reset();
            const double t0 = bench::nowMs();
            const bool ran = run();
            const double t1 = bench::nowMs();
            const bool ok = ran && check();
            // The data is shown when its form opens, or when the command
            // returns for the monitor, whose dialog stays up.
            const double shown = answers.formShown > 0 ? answers.formShown : t1;
            if (!ok || answers.passwordAccepted <= 0 || shown <= answers.passwordAccepted)
                return false;
            if (counted) {
                task.exchange << shown - answers.passwordAccepted;
                task.whole << t1 - t0;
            }
            return true;
        };
    };
    const auto formShown = [&answers] { return answers.formShown > 0; };
    const auto readSteps = [&](Task &task, Floor &floor, unsigned char subCommand,
                               std::function<void()> run) {
        return QList<Step>{
            {"floor " + task.name, timed(task.floor, [&floor, subCommand] {
                 return floor.read(subCommand);
             })},
            {task.name + " by the socket code", timed(task.link, [&window, &task, subCommand] {
                 window.makeCurrent(task.device);
                 return linkRead(window, subCommand);
             })},
            {task.name + " by the command", command(task, [run] { run(); return true; },
                                                    formShown)},
        };
    };
    const auto monitorSteps = [&](Task &task, Floor &floor) {
        return QList<Step>{
            {"floor " + task.name, timed(task.floor, [&floor] { return floor.monitor(); })},
            {task.name + " by the socket code", timed(task.link, [&window, &task] {
                 window.makeCurrent(task.device);
                 return linkMonitor(window);
             })},
            {task.name + " by the command",
             command(task, [&window] { return window.ShowMonitor(); },
                     [&] {
                         const bool all = net.records().size() == 1 + kRecords;
                         // The user closes the monitor before reading it again.
                         window.monitorDlg->hide();
                         return all;
                     })},
        };
    };
    const auto configure = [&window] { window.Configure(); };
    const auto setDate = [&window] { window.SetDate(); };
    const QList<QPair<Task *, QList<Step>>> tasks = {
        {&config, readSteps(config, floorQuick, 1, configure)},
        {&clock, readSteps(clock, floorQuick, 6, setDate)},
        {&monitor, monitorSteps(monitor, floorQuick)},
        {&configLate, readSteps(configLate, floorLate, 1, configure)},
        {&clockLate, readSteps(clockLate, floorLate, 6, setDate)},
        {&monitorLate, monitorSteps(monitorLate, floorLate)},
    };

    const auto fail = [](const QString &what) {
        std::fprintf(stderr, "tolm-bench exchange: %s failed\n", qPrintable(what));
        return 1;
    };
    // A few rounds first, so that every form has been built and shown once.
    const int warmUp = 3;
    for (int round = 0; round < warmUp + rounds; ++round) {
        for (const auto &[task, steps] : tasks) {
            window.makeCurrent(task->device);
            for (int i = 0; i < steps.size(); ++i) {
                const Step &step = steps[round % 2 ? steps.size() - 1 - i : i];
                if (!step.run(round >= warmUp))
                    return fail(step.what);
                if (window.errDlg->isVisible())
                    return fail(step.what + ": " + window.errDlg->textLabelMeEr->text());
                QCoreApplication::processEvents();
                net.clearRecords();
            }
        }
    }
    // Each piece of that work alone, to show where the commands' time goes.
    window.makeCurrent(quick);
    report(config);
    report(clock);
    report(monitor);
    reportFormWork(window, answers, net.device(0)->state().config, rounds);
    for (const Task *task : {&configLate, &clockLate, &monitorLate})
        report(*task);
    qApp->removeEventFilter(&answers);

    // The scan, once: its fixed waits are the protocol's, not the link's.
    window.makeCurrent(quick);
    double t0 = bench::nowMs();
    if (!floorQuick.discover())
        return fail("floor discovery");
    const double discovery = bench::nowMs() - t0;
    t0 = bench::nowMs();
    window.Scan();
    const double scan = bench::nowMs() - t0;
    if (window.MainTable->item(1, 3) == nullptr)
        return fail("Scan");

    // The floor here is one broadcast and the first answer: no ratio, the
    // scan's length is its fixed waits.
    bench::printRow("scan, 2 devices answering (fixed waits)", bench::ms(scan, 0),
                    bench::ms(discovery), "–", "–", "–");
    return 0;
}

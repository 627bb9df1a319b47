// tolm-devsim: simulated devices on the loopback addresses 127.0.0.2, … for
// trying the configurator by hand. Both must run in the same private network
// namespace, for example:
//   scripts/netns sh -c 'build/tools/devsim/tolm-devsim & <configurator>'

#include "simbytes.h"
#include "simnetwork.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends of a socket pair: the signal handler writes a byte to end 1, and a QSocketNotifier on
// end 0 turns that into a quit inside the event loop, where Qt calls are allowed.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // Only write() is called here, because a signal handler may call only async-signal-safe
    // functions; the byte's value is never looked at.
    const char byte = 1;
    // Nothing to do if the pipe is full: a quit is already on its way.
    if (::write(signalPipe[1], &byte, 1) < 0)
        return;
}

bool installSignalHandlers()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by SIGINT or SIGTERM resume instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// The devices answer broadcasts on 0.0.0.0: never on a real network.
bool onlyLoopback()
{
    // Any interface without the loopback flag, whether up or down, stops the run.
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (!interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            return false;
    }
    return true;
}

// How every device answers, for trying the configurator against devices
// that repeat themselves.
struct Behaviour {
    int records = -1;       // UPS log records; -1: three more than the device's number
    bool twice = false;     // every answer sent twice, back to back
    int indexByte = -1;     // byte 3 of every record reply; -1: the index asked
    int alike = -1;         // this UPS log record repeats the one before it
    int lose = 0;           // percent of the record answers lost
    int doubled = 0;        // percent of the monitor's answers sent twice
    quint32 seed = 1;       // of the losses and copies
};

// The monitor's answers of a device on a link that loses some and repeats
// some, the same at every run with the same seed: one rule per request, in
// order. A copy follows its answer at once or 5 ms later.
void planMonitorAnswers(SimDevice *device, int number, const Behaviour &behaviour)
{
    // With neither loss nor copies asked for, no per-request rules are added, and --twice is left
    // to the catch-all rule in fillDevice.
    if (behaviour.lose == 0 && behaviour.doubled == 0)
        return;
    // Each device gets its own stream from the seed and its number: seed 1 gives device 2 the seed
    // 1002. Numbers stay below 1000 because at most 250 devices run.
    QRandomGenerator random(behaviour.seed * 1000 + quint32(number));
    // bounded(100) yields 0 to 99, so 0 percent never hits and 100 percent always does.
    const auto chance = [&random](int percent) { return int(random.bounded(100)) < percent; };
    // The draws come in a fixed order for each request: the loss draw for record answers only,
    // then the copy draw unless twice is set. This keeps a run repeatable for a given seed.
    const auto answer = [&](SimRequest request) {
        SimRule rule = SimRule::on(request);
        // A lost answer is silent: the device still handles the request, but no reply goes out,
        // not even under --twice.
        if (request == SimRequest::MonitorRecord && chance(behaviour.lose))
            return rule.silent();
        if (behaviour.twice)
            return rule.duplicate();
        if (chance(behaviour.doubled))
            rule.duplicate().copiesAfter(random.bounded(2) * 5);
        return rule;
    };
    // Status and record rules alternate, and each serves one matching request. Because the first
    // matching rule wins, the Nth status request and the Nth record request each take their own
    // planned rule, for the first 5000 of each kind.
    for (int i = 0; i < 5000; ++i) {
        device->addRule(answer(SimRequest::MonitorStatus));
        device->addRule(answer(SimRequest::MonitorRecord));
    }
}

void fillDevice(SimDevice *device, int number, const QString &password,
                const Behaviour &behaviour)
{
    static const char *const names[] = {"Server room", "Office", "Lab", "Warehouse",
                                        "Reception", "Workshop"};
    const int count = int(sizeof names / sizeof names[0]);
    // Devices 1 to 6 take a name from the list; device 7 and later are called "Device 7" and so
    // on.
    const QString name = number <= count ? QString::fromLatin1(names[number - 1])
                                         : QStringLiteral("Device %1").arg(number);
    device->setName(name);
    // The last two bytes hold the device number, high byte first: device 3 gets 0x00, 0x03.
    device->setSerial(simBytes({0x00, 0x1A, 0xB0, 0x05, number >> 8, number}));
    // Devices 2, 5, 8 and so on get power flag 1, the others 0; device 3 counts 21 events.
    device->setPowerFlag(number % 3 == 2 ? 1 : 0);
    device->setEventCount(quint16(number * 7));
    device->setPassword(password);

    // The configuration block follows the name and password set above.
    SimDeviceState state = device->state();
    device->setConfigBlock(state.makeConfigBlock());
    device->setDefaultsBlock(state.makeConfigBlock());

    const QDateTime now = QDateTime::currentDateTime();
    device->setClock(simDeviceTime(now));
    // By default device 1 has 4 records and device 2 has 5.
    const int records = behaviour.records < 0 ? 3 + number : behaviour.records;
    QByteArray record;
    for (int i = 0; i < records; ++i) {
        // Record i lies (i+1) times the device number in hours back: device 2 has records 2, 4, 6,
        // … hours old, with even records as power failures and odd ones as restorations.
        const QDateTime when = now.addSecs(-3600 * (i + 1) * number);
        // At the alike index the previous record's bytes are added again, so two neighbouring
        // records are identical.
        if (i != behaviour.alike)
            record = simLogRecord(when, i % 2 ? QStringLiteral("Power restored")
                                              : QStringLiteral("Power failure"));
        device->addLog(0, record);
    }
    // Logs 1 and 2 get one entry each, 10 and 15 minutes old.
    device->addLog(1, simLogRecord(now.addSecs(-600), QStringLiteral("Login from 127.0.0.1")));
    device->addLog(2, simLogRecord(now.addSecs(-900), QStringLiteral("Bad password from 127.0.0.1")));
    // A value of -1 is passed on unchanged, which per Behaviour means the reply echoes the index
    // asked for.
    device->setRecordIndexByte(behaviour.indexByte);
    planMonitorAnswers(device, number, behaviour);
    // This rule is added after the planned rules so that they match first; a default rule matches
    // every request, and always() keeps it from being used up.
    if (behaviour.twice)
        device->addRule(SimRule().always().duplicate());
}

QString describe(const SimRecord &record)
{
    // The first three bytes are shown in decimal, separated by commas; a record request longer
    // than three bytes also shows its fourth byte as the index asked for.
    const QByteArray head = record.data.left(3);
    QStringList bytes;
    for (char byte : head)
        bytes.append(QString::number(static_cast<unsigned char>(byte)));
    // Which record the monitor asks for.
    const QString index = record.request == SimRequest::MonitorRecord && record.data.size() > 3
                              ? QStringLiteral(" %1").arg(static_cast<unsigned char>(record.data[3]))
                              : QString();
    return QStringLiteral("%1 <- %2:%3  %4  %5%6  %7 bytes%8")
        .arg(record.device.toString(), record.sender.toString())
        .arg(record.senderPort)
        .arg(bytes.join(QLatin1Char(',')), simRequestName(record.request), index)
        .arg(record.data.size())
        .arg(record.broadcast ? QStringLiteral("  (broadcast)") : QString());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolm-devsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated devices at 127.0.0.2, 127.0.0.3, … on UDP port 30069.\n"
                       "Run it inside a private network namespace: scripts/netns tolm-devsim"));
    parser.addHelpOption();
    const QCommandLineOption devicesOption(QStringLiteral("devices"),
                                           QStringLiteral("Number of devices (default 3)."),
                                           QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("Password of every device (default tolm)."),
                                            QStringLiteral("TEXT"), QStringLiteral("tolm"));
    const QCommandLineOption recordsOption(
        QStringLiteral("records"),
        QStringLiteral("UPS log records of every device (default: 3 more than its number)."),
        QStringLiteral("N"));
    const QCommandLineOption twiceOption(QStringLiteral("twice"),
                                         QStringLiteral("Send every answer twice."));
    const QCommandLineOption indexByteOption(
        QStringLiteral("index-byte"),
        QStringLiteral("Byte 3 of every log record reply (default: the index asked)."),
        QStringLiteral("V"));
    const QCommandLineOption alikeOption(
        QStringLiteral("alike"),
        QStringLiteral("UPS log record K repeats record K-1, byte for byte."),
        QStringLiteral("K"));
    const QCommandLineOption loseOption(
        QStringLiteral("lose"),
        QStringLiteral("Percent of the log record answers lost (default 0)."),
        QStringLiteral("P"));
    const QCommandLineOption doubledOption(
        QStringLiteral("doubled"),
        QStringLiteral("Percent of the monitor's answers sent twice, the copy 0 or 5 ms "
                       "after the answer (default 0)."),
        QStringLiteral("P"));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"),
        QStringLiteral("Seed of --lose and --doubled (default 1)."), QStringLiteral("N"));
    parser.addOptions({devicesOption, passwordOption, recordsOption, twiceOption, indexByteOption,
                       alikeOption, loseOption, doubledOption, seedOption});
    // process() prints help or an error and exits on --help or an unknown option.
    parser.process(app);

    bool ok = false;
    const int devices = parser.value(devicesOption).toInt(&ok);
    // Argument errors exit with 2, setup failures with 1.
    if (!ok || devices < 1 || devices > 250) {
        std::fprintf(stderr, "tolm-devsim: --devices takes a number from 1 to 250\n");
        return 2;
    }
    Behaviour behaviour;
    behaviour.twice = parser.isSet(twiceOption);
    // References into behaviour let one loop parse and range-check the five numeric options;
    // options left unset keep the defaults from Behaviour.
    const struct {
        const QCommandLineOption &option;
        int &value;
        int most;
    } numbers[] = {{recordsOption, behaviour.records, 255},
                   {indexByteOption, behaviour.indexByte, 255},
                   {alikeOption, behaviour.alike, 255},
                   {loseOption, behaviour.lose, 100},
                   {doubledOption, behaviour.doubled, 100}};
    for (const auto &number : numbers) {
        if (!parser.isSet(number.option))
            continue;
        number.value = parser.value(number.option).toInt(&ok);
        if (!ok || number.value < 0 || number.value > number.most) {
            std::fprintf(stderr, "tolm-devsim: --%s takes a number from 0 to %d\n",
                         qPrintable(number.option.names().constFirst()), number.most);
            return 2;
        }
    }
    if (parser.isSet(seedOption)) {
        // toUInt accepts the whole unsigned 32-bit range, so only text that cannot be parsed is
        // refused.
        behaviour.seed = parser.value(seedOption).toUInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "tolm-devsim: --seed takes a number from 0 to 4294967295\n");
            return 2;
        }
    }
    // This is checked before any socket is opened, because the devices answer broadcasts.
    if (!onlyLoopback()) {
        std::fprintf(stderr,
                     "tolm-devsim: this network has more than loopback; refusing to run.\n"
                     "Start it in a private network namespace: scripts/netns tolm-devsim ...\n");
        return 2;
    }
    if (!installSignalHandlers()) {
        std::perror("tolm-devsim: signal set-up");
        return 1;
    }
    QSocketNotifier quitNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    // Every device is filled before start(), so no request reaches a half-configured device.
    SimNetwork network(devices);
    for (int i = 0; i < devices; ++i)
        fillDevice(network.device(i), i + 1, parser.value(passwordOption), behaviour);
    // Each received request is printed and flushed at once, so output piped to another program
    // shows without delay.
    network.setObserver([](const SimRecord &record) {
        std::printf("%s\n", qPrintable(describe(record)));
        std::fflush(stdout);
    });
    if (!network.start())
        return 1;
    for (int i = 0; i < devices; ++i) {
        const SimDeviceState state = network.device(i)->state();
        std::printf("device %s \"%s\"\n", qPrintable(state.address.toString()),
                    state.name.constData());
    }
    std::printf("ready; stop with Ctrl+C\n");
    std::fflush(stdout);

    // exec() returns once a signal triggers quit; the network is stopped before the pipe is
    // closed.
    const int result = app.exec();
    network.stop();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    std::printf("stopped\n");
    return result;
}

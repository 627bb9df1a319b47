// tolm-bench: the configurator's benchmarks against their floors. Run it
// through scripts/bench, which builds it, starts what each mode needs and runs
// everything inside a private network namespace.
//
//   tolm-bench exchange [ROUNDS]        configuration, clock and monitor reads
//   tolm-bench upload [ROUNDS]          firmware upload pace
//   tolm-bench idle ADDRESS [SECONDS]   CPU of the online check
//   tolm-bench startup [ROUNDS]         start-up time and peak memory
//
// Each mode prints its rows of a Markdown table.

#include "benchmodes.h"
#include "benchsupport.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int number(int argc, char **argv, int index, int fallback)
{
    return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
}

int usage()
{
    std::fprintf(stderr, "usage: tolm-bench exchange|upload [ROUNDS] | idle ADDRESS [SECONDS] "
                         "| startup [ROUNDS]\n");
    return 2;
}

QtMessageHandler standardHandler = nullptr;

// The offscreen platform's note on every dialog says nothing about speed.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains("does not support propagateSizeHints"))
        return;
    if (standardHandler)
        standardHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const char *mode = argv[1];
    // Start-up only starts other programs and must not open a window itself.
    if (std::strcmp(mode, "startup") == 0) {
        const char *platform = std::getenv("QT_QPA_PLATFORM");
        return runStartup(platform ? platform : "default", number(argc, argv, 2, 20));
    }

    standardHandler = qInstallMessageHandler(dropPlatformNotes);
    QApplication app(argc, argv);
    if (!bench::onlyLoopback()) {
        std::fprintf(stderr, "tolm-bench: this network has more than loopback; refusing to run.\n"
                             "Start it through scripts/bench.\n");
        return 2;
    }
    if (std::strcmp(mode, "exchange") == 0)
        return runExchange(number(argc, argv, 2, 50));
    if (std::strcmp(mode, "upload") == 0)
        return runUpload(number(argc, argv, 2, 3));
    if (std::strcmp(mode, "idle") == 0 && argc >= 3)
        return runIdle(argv[2], number(argc, argv, 3, 60));
    return usage();
}

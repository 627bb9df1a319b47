// Start-up: from process start to the main window's first paint, and the
// peak memory, of the configurator's start-up (tolm-bench-firstpaint) and of
// the toolkit's floor (tolm-bench-floor), started in turn.

#include "benchmodes.h"
#include "benchsupport.h"

#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Run {
    bool ok = false;
    double paintMs = 0;
    double maxRssMiB = 0;
};

std::string besideMe(const char *name)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return name;
    std::string path(self, size_t(length));
    return path.substr(0, path.rfind('/') + 1) + name;
}

// Starts the program, reads the time of its first paint from its output and
// takes its peak memory from the kernel when it ends.
Run startOnce(const std::string &program)
{
    Run run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The platform's notes are the same on every start; a failure shows as
    // a missing paint.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char *const argv[] = {const_cast<char *>(program.c_str()), nullptr};

    const double start = bench::nowMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string output;
    char chunk[256];
    ssize_t got;
    while ((got = read(out[0], chunk, sizeof chunk)) > 0)
        output.append(chunk, size_t(got));
    close(out[0]);

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    double painted = 0;
    if (std::sscanf(output.c_str(), "painted %lf", &painted) != 1)
        return run;
    run.ok = true;
    run.paintMs = painted - start;
    run.maxRssMiB = double(usage.ru_maxrss) / 1024.0;
    return run;
}

} // namespace

int runStartup(const char *platform, int rounds)
{
    const std::string ours = besideMe("tolm-bench-firstpaint");
    const std::string floor = besideMe("tolm-bench-floor");
    QList<double> oursTime, floorTime, oursRss, floorRss;
    // Two rounds first, so that both programs start from a warm file cache.
    const int warmUp = 2;
    for (int round = 0; round < warmUp + rounds; ++round) {
        // Alternating, so that both see the same conditions.
        const Run a = startOnce(ours);
        const Run b = startOnce(floor);
        if (!a.ok || !b.ok) {
            std::fprintf(stderr, "tolm-bench startup: %s did not paint and quit; run it by hand "
                                 "to see why\n",
                         !a.ok ? "tolm-bench-firstpaint" : "tolm-bench-floor");
            return 1;
        }
        if (round < warmUp)
            continue;
        oursTime << a.paintMs;
        floorTime << b.paintMs;
        oursRss << a.maxRssMiB;
        floorRss << b.maxRssMiB;
    }
    const double time = bench::median(oursTime);
    const double timeFloor = bench::median(floorTime);
    const double rss = bench::median(oursRss);
    const double rssFloor = bench::median(floorRss);
    bench::printRow(QString("start-up to first paint (%1)").arg(platform), bench::ms(time, 1),
                    bench::ms(timeFloor, 1), bench::ratio(time, timeFloor), "≤ 1.3×",
                    bench::verdict(time <= 1.3 * timeFloor));
    bench::printRow(QString("peak memory, max RSS (%1)").arg(platform),
                    QString::number(rss, 'f', 1) + " MiB", QString::number(rssFloor, 'f', 1) + " MiB",
                    bench::ratio(rss, rssFloor), "≤ 1.3×", bench::verdict(rss <= 1.3 * rssFloor));
    return 0;
}

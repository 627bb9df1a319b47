// tolm-shots: pictures of the configurator for the README. It scans the
// simulated devices that scripts/screenshots started, picturing the scan on
// its way, then runs the configuration, monitor and clock commands on the
// first one, answering the password prompt, and the firmware command up to
// its first question, and saves each window as a PNG in the folder it is
// given. With --no-devices, run before the devices start, it scans alone and
// pictures the error box that follows. With --small-screen, on a laptop's
// screen with a window manager and a panel, it pictures the whole screen
// with the configuration dialog open; with --scaled, on a screen scaled to
// 200 %, the main window after the scan. With --hold, on a desktop it cannot
// picture itself (two monitors, a Wayland compositor), it opens the same
// dialog over the main window on the primary monitor, says "shown" and waits
// for a line on its input, while scripts/screenshots takes the picture.

#include "benchsupport.h"
#include "benchwindow.h"
#include "config.h"
#include "download.h"
#include "infomessage.h"
#include "messageerr.h"
#include "monitor.h"
#include "promptanswers.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

QString folder;
bool failed = false;

// Waits until the window is on screen and drawn, then saves it.
void save(QWidget *window, const QString &name)
{
    if (!QTest::qWaitForWindowExposed(window, 5000)) {
        std::fprintf(stderr, "tolm-shots: %s never showed\n", qPrintable(name));
        failed = true;
        return;
    }
    QTest::qWait(300);
    const QString path = QDir(folder).filePath(name);
    if (!window->grab().save(path, "PNG")) {
        std::fprintf(stderr, "tolm-shots: cannot write %s\n", qPrintable(path));
        failed = true;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// A part of the screen, with whatever is shown there.
void saveScreenArea(QScreen *screen, const QRect &area, const QString &name)
{
    const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString path = QDir(folder).filePath(name);
    if (!picture.save(path, "PNG")) {
        std::fprintf(stderr, "tolm-shots: cannot write %s\n", qPrintable(path));
        failed = true;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// The screen where a window lies, with whatever is shown above it: the
// scan box over the main window.
void saveScreenOf(QWidget *window, const QString &name)
{
    saveScreenArea(window->screen(), window->frameGeometry(), name);
}

// Scans the simulated devices and makes the first one current, as a click
// on its row does.
bool scanAndSelectFirst(BenchWindow &window)
{
    window.Scan();
    if (window.MainTable->item(2, 3) == nullptr) {
        std::fprintf(stderr, "tolm-shots: the scan did not find three devices\n");
        return false;
    }
    window.MainTable->setCurrentCell(0, 0);
    return true;
}

// Waits until the window manager has given the panel its part of the
// screen, so that windows open in the area a user has.
bool waitForPanel()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (QTest::qWaitFor([screen] { return screen->availableGeometry() != screen->geometry(); },
                        10000))
        return true;
    std::fprintf(stderr, "tolm-shots: no panel on the screen\n");
    return false;
}

// Shows the main window, scans, and opens the configuration dialog over it
// on its longest page; once the window manager has framed the dialog, hands
// it to atFrame, then closes it.
int showConfiguration(BenchWindow &window, PromptAnswers &answers,
                      const std::function<void(QDialog *)> &atFrame)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 5000) || !scanAndSelectFirst(window))
        return 1;
    answers.formAction = [&atFrame](QDialog *form) {
        static_cast<Config *>(form)->toolBox1->setCurrentIndex(2);
        if (QTest::qWaitForWindowExposed(form, 5000)) {
            // The window manager frames the window once it is on screen.
            QTest::qWait(500);
            atFrame(form);
        } else {
            std::fprintf(stderr, "tolm-shots: the configuration dialog never showed\n");
            failed = true;
        }
        form->reject();
    };
    window.Configure();
    return failed ? 1 : 0;
}

// On a laptop's screen: the whole screen, frames and panel included, with
// the configuration dialog open over the main window on its longest page.
int pictureSmallScreen(PromptAnswers &answers)
{
    if (!waitForPanel())
        return 1;
    BenchWindow window;
    return showConfiguration(window, answers, [](QDialog *form) {
        QScreen *screen = form->screen();
        saveScreenArea(screen, screen->geometry(), "configuration-1366x768.png");
    });
}

// The same on the primary monitor, where the main window opens, held open
// until a line arrives on the input.
int holdConfiguration(PromptAnswers &answers)
{
    BenchWindow window;
    return showConfiguration(window, answers, [](QDialog *) {
        std::printf("shown\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            failed = true;
    });
}

// On a screen scaled to 200 %: the main window with its pictures.
int pictureScaled()
{
    if (!waitForPanel())
        return 1;
    BenchWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 5000) || !scanAndSelectFirst(window))
        return 1;
    save(&window, "mainwindow-200.png");
    return failed ? 1 : 0;
}

// Scans with no device on the network and pictures the error box.
int pictureNoDevice()
{
    BenchWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 5000))
        return 1;
    window.Scan();
    if (window.MainTable->item(0, 3) && !window.MainTable->item(0, 3)->text().isEmpty()) {
        std::fprintf(stderr, "tolm-shots: a device answered a scan meant to find none\n");
        return 1;
    }
    save(window.errDlg, "nodevice.png");
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QByteArray mode = argc == 3 ? QByteArray(argv[1]) : QByteArray();
    const QList<QByteArray> modes = {"", "--no-devices", "--small-screen", "--scaled", "--hold"};
    if (argc < 2 || argc > 3 || !modes.contains(mode) || !bench::onlyLoopback()) {
        std::fprintf(stderr, "usage: tolm-shots [--no-devices|--small-screen|--scaled|--hold] "
                             "FOLDER, inside scripts/screenshots\n");
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[argc - 1]);
    if (mode == "--no-devices")
        return pictureNoDevice();
    PromptAnswers answers("tolm");
    app.installEventFilter(&answers);
    if (mode == "--small-screen")
        return pictureSmallScreen(answers);
    if (mode == "--scaled")
        return pictureScaled();
    if (mode == "--hold")
        return holdConfiguration(answers);

    BenchWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 5000))
        return 1;
    QString formName;
    answers.formAction = [&formName](QDialog *form) {
        save(form, formName);
        form->reject();
    };

    // A few seconds in, the devices are listed and the scan still listens.
    QTimer::singleShot(3000, &window, [&window] {
        auto *box = window.findChild<Download *>();
        if (!box || !box->isVisible()) {
            std::fprintf(stderr, "tolm-shots: no scan box during the scan\n");
            failed = true;
            return;
        }
        saveScreenOf(&window, "scan.png");
    });
    if (!scanAndSelectFirst(window))
        return 1;
    // The first device, also typed into the connect field to show the online check.
    QTest::keyClicks(window.lineEditMW1, window.MainTable->item(0, 3)->text());
    if (!QTest::qWaitFor([&] { return window.textLabelOFF->text().contains("ON Line"); }, 5000))
        std::fprintf(stderr, "tolm-shots: the device is not shown online\n");
    save(&window, "mainwindow.png");

    formName = "configuration.png";
    window.Configure();

    window.ShowMonitor();
    save(window.monitorDlg, "monitor.png");
    window.monitorDlg->hide();

    formName = "clock.png";
    window.SetDate();

    // The first question of the firmware command, answered No.
    answers.questionAction = [](InfoMessage *question) {
        save(question, "firmware-question.png");
        question->pushButtonInf2->click();
    };
    window.Firmware();

    if (window.errDlg->isVisible()) {
        std::fprintf(stderr, "tolm-shots: %s\n", qPrintable(window.errDlg->textLabelMeEr->text()));
        failed = true;
    }
    return failed ? 1 : 0;
}

// tolm-shots: pictures of the configurator for the README. It scans the
// simulated devices that scripts/screenshots started, then runs the
// configuration, monitor and clock commands on the first one, answering the
// password prompt, and saves each window as a PNG in the folder it is given.

#include "benchsupport.h"
#include "benchwindow.h"
#include "messageerr.h"
#include "monitor.h"
#include "promptanswers.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTest>

#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2 || !bench::onlyLoopback()) {
        std::fprintf(stderr, "usage: tolm-shots FOLDER, inside scripts/screenshots\n");
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);

    BenchWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 5000))
        return 1;
    PromptAnswers answers("tolm");
    app.installEventFilter(&answers);
    QString formName;
    answers.formAction = [&formName](QDialog *form) {
        save(form, formName);
        form->reject();
    };

    window.Scan();
    if (window.MainTable->item(2, 3) == nullptr) {
        std::fprintf(stderr, "tolm-shots: the scan did not find three devices\n");
        return 1;
    }
    // The first device, also typed into the connect field to show the online check.
    window.MainTable->setCurrentCell(0, 0);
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

    if (window.errDlg->isVisible()) {
        std::fprintf(stderr, "tolm-shots: %s\n", qPrintable(window.errDlg->textLabelMeEr->text()));
        failed = true;
    }
    return failed ? 1 : 0;
}

// Where a command's time goes besides the exchange: each piece of form work
// that the configuration, clock and monitor commands do, timed alone on the
// same window, and the construction of the dialogs the main window builds
// before its first paint.

#include "formwork.h"

#include "benchsupport.h"
#include "benchwindow.h"
#include "config.h"
#include "datetime.h"
#include "monitor.h"
#include "password.h"
#include "promptanswers.h"
#include "simbytes.h"

#include <QApplication>

#include <array>

namespace {

// The configurator column gets the median of the samples, and every other column gets a dash.
void row(const QString &what, const QList<double> &times)
{
    bench::printRow("form work: " + what, bench::ms(bench::median(times)), "–", "–", "–", "–");
}

} // namespace

// Every piece runs once per round in a single loop. The rows are printed only at the end, so each
// row's median is taken over `rounds` samples.
void reportFormWork(BenchWindow &window, PromptAnswers &answers, const QByteArray &block,
                    int rounds)
{
    const QByteArray record = simLogRecord(QDateTime::currentDateTime(), "Power failure");
    std::array<unsigned char, 2048> buffer{};
    unsigned char status[6] = {1, 1, 0, 0, 1, 1};
    unsigned char time[7] = {24, 5, 1, 3, 10, 0, 0};

    QList<double> prompt, setData, configShow, dateTime, monitor, config, monitorBuilt;
    for (int round = 0; round < rounds; ++round) {
        // Clears the last round's timestamps, so passwordAccepted and formShown below come from
        // this round.
        answers.reset();
        {
            // The filter fills in the password and stamps passwordAccepted just before clicking
            // OK. The sample therefore runs from that click until exec() returns and the prompt is
            // destroyed at the closing brace.
            Password password(&window, "pas", true);
            password.exec();
        }
        prompt << bench::nowMs() - answers.passwordAccepted;

        // Refills the buffer from the block every round, so each SetData starts from the same
        // bytes. The block must fit the 2048-byte buffer.
        std::copy_n(block.constData(), block.size(), buffer.begin());
        double t0 = bench::nowMs();
        window.configDlg->SetData(buffer.data(), "001AB0050001", QString(""), "tolm",
                                  0x7F000002);
        setData << bench::nowMs() - t0;
        t0 = bench::nowMs();
        window.configDlg->exec();
        // The filter stamps formShown on the Config dialog's Show event, and its formAction then
        // closes the dialog so that exec() returns.
        configShow << answers.formShown - t0;

        t0 = bench::nowMs();
        {
            // The time is taken inside the braces, before the dialog is destroyed, so its teardown
            // is not counted.
            DateTime dialog(&window, "datumacas", true);
            dialog.setData(time);
            dateTime << bench::nowMs() - t0;
        }

        t0 = bench::nowMs();
        window.monitorDlg->show();
        window.monitorDlg->ShowStat(status);
        // As on the simulated device, 60 records go to the first table, 10 to the second and 10 to
        // the third. The second argument steps by 70 within each table, so record 65 goes to
        // setData2 at (65 − 60) × 70 = 350.
        for (int i = 0; i < 80; ++i) {
            auto *bytes = reinterpret_cast<unsigned char *>(const_cast<char *>(record.constData()));
            if (i < 60)
                window.monitorDlg->setData1(bytes, i * 70, 70);
            else if (i < 70)
                window.monitorDlg->setData2(bytes, (i - 60) * 70, 70);
            else
                window.monitorDlg->setData3(bytes, (i - 70) * 70, 70);
        }
        window.monitorDlg->showData();
        window.monitorDlg->show();
        monitor << bench::nowMs() - t0;
        // Hidden after the time is taken, so hiding is not counted and the next round shows the
        // dialog again.
        window.monitorDlg->hide();

        t0 = bench::nowMs();
        {
            Config built(&window);
            config << bench::nowMs() - t0;
        }
        t0 = bench::nowMs();
        {
            Monitor built(&window);
            monitorBuilt << bench::nowMs() - t0;
        }
        // Lets this round's queued events run before the next round starts timing.
        QCoreApplication::processEvents();
    }
    row("password prompt, OK clicked → prompt gone", prompt);
    row("Config::SetData, block into the five pages", setData);
    row("configuration form, exec → shown", configShow);
    row("clock form built and filled (new each time)", dateTime);
    row("monitor shown, status and 80 records into its tables", monitor);
    row("a Config dialog built (main window set-up)", config);
    row("a Monitor dialog built (main window set-up)", monitorBuilt);
}

/*
 * Builds each of the program's small dialogs from one table of factories and checks them in two
 * ways. form() makes a dialog with no owner and compares its object name, its title, and the name,
 * text and shortcut of each push button against a data row, in any order. answers() opens a dialog
 * with exec() over a shown owner. From the callback that runs while exec() blocks, it types into
 * the dialog's field and then clicks buttons, closes the dialog or presses keys. Afterwards it
 * checks the result, the first focus and the value the dialog hands back.
 */
#include "changeip.h"
#include "datetime.h"
#include "infomes2.h"
#include "infomessage.h"
#include "messageerr.h"
#include "modaldriver.h"
#include "newpas.h"
#include "password.h"
#include "testregistry.h"
#include "tolmabout.h"
#include "writing.h"

#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// A small window of the program, made as the program makes it (a null name
// for the form's own object name), with the field the user types into.
struct Kind {
    // Builds the dialog; a null owner gives a top-level window. answers() casts the result to
    // QDialog, and its QVERIFY fails for a kind that is no QDialog.
    std::function<QWidget *(QWidget *owner, const char *name)> make;
    // Object name of the QLineEdit that answers() types the row's text into; null for kinds with
    // nothing to type, which skip typing.
    const char *field = nullptr;
    // What the dialog hands back once answered.
    std::function<QString(QWidget *dialog, int result)> handedBack;
};

// Shared factory for each kind whose constructor takes an owner, a name and a third argument,
// always passed as true here; TolmAbout is built by its own two-argument lambda instead.
template <typename T>
QWidget *made(QWidget *owner, const char *name)
{
    return new T(owner, name, true);
}

// Built once, on the first call, and shared by both tests. Lookups use QMap's const operator[],
// which returns a copy, so an unknown kind yields a Kind whose make is empty.
const QMap<QString, Kind> &kinds()
{
    static const QMap<QString, Kind> all = {
        {"Password",
         {made<Password>, "lineEditPasw",
          [](QWidget *dialog, int) {
              // getPass() can hand back a null string. It becomes the word null, so a row can tell
              // it apart from an accepted empty field, whose expected answer is the empty string.
              const QString typed = static_cast<Password *>(dialog)->getPass();
              return typed.isNull() ? QString("null") : typed;
          }}},
        {"ChangeIP",
         {made<ChangeIP>, "lineEditNewIP",
          [](QWidget *dialog, int result) {
              // The number is read only after Accepted; every other result hands back an empty
              // string, which each cancel, escape and close row expects.
              return result == QDialog::Accepted
                  ? QString::number(static_cast<ChangeIP *>(dialog)->getNewIP())
                  : QString();
          }}},
        {"InfoMessage", {made<InfoMessage>, nullptr, {}}},
        {"InfoMes2", {made<InfoMes2>, nullptr, {}}},
        {"MessageErr", {made<MessageErr>, nullptr, {}}},
        {"TolmAbout",
         {[](QWidget *owner, const char *name) { return new TolmAbout(owner, name); }, nullptr,
          {}}},
        {"NewPas", {made<NewPas>, nullptr, {}}},
        {"DateTime", {made<DateTime>, nullptr, {}}},
        {"Writing", {made<Writing>, nullptr, {}}},
    };
    return all;
}

} // namespace

// The titles, buttons, accelerators and answers of the program's small
// windows, one table for all of them.
class TestDialogForms : public QObject
{
    Q_OBJECT

private slots:
    // The kind column picks the factory from kinds(); the title is the expected window title.
    void form_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        // Each button as "object name|text|accelerator".
        QTest::addColumn<QStringList>("buttons");
        // A text such as &Accept gives the button an Alt+A shortcut, so the third field checks the
        // accelerator that the text sets up.
        QTest::newRow("password prompt")
            << "Password" << "Password"
            << QStringList{"pushButtonPswOk|&Accept|Alt+A", "pushButtonPaswCan|&Cancel|Alt+C"};
        QTest::newRow("new IP")
            << "ChangeIP" << "Change IP"
            << QStringList{"pushButtonN1|&Apply|Alt+A", "pushButtonN2|&Cancel|Alt+C"};
        QTest::newRow("question")
            << "InfoMessage" << "Question"
            << QStringList{"pushButtonInf1|&Yes|Alt+Y", "pushButtonInf2|&No|Alt+N"};
        QTest::newRow("information")
            << "InfoMes2" << "Information message" << QStringList{"pushButtonIMOK|&OK|Alt+O"};
        QTest::newRow("error") << "MessageErr" << "Error Message"
                               << QStringList{"pushButtonMeEr|&OK|Alt+O"};
        QTest::newRow("about") << "TolmAbout" << "About Tolm Configurator"
                               << QStringList{"pushButtonAbout|&OK|Alt+O"};
        QTest::newRow("password change")
            << "NewPas" << "New Password"
            << QStringList{"pushButtonNP1|&Accept|Alt+A", "pushButtonNP2|&Cancel|Alt+C"};
        QTest::newRow("clock")
            << "DateTime" << "Date & Time"
            << QStringList{"pushButtonDT1|&Apply|Alt+A", "pushButtonDT2|&Cancel|Alt+C"};
        // An empty list: the progress window must have no push button at all.
        QTest::newRow("upload progress") << "Writing" << "Writing..." << QStringList();
    }

    void form()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        // Both arguments are null: there is no owner, and a null name leaves the form's own object
        // name, which must equal the kind. The unique_ptr deletes the window even after a failed
        // check.
        const std::unique_ptr<QWidget> window(kinds()[kind].make(nullptr, nullptr));
        QCOMPARE(window->objectName(), kind);
        QCOMPARE(window->windowTitle(), title);
        QStringList found;
        for (const QPushButton *button : window->findChildren<QPushButton *>())
            found << button->objectName() + "|" + button->text() + "|"
                    + button->shortcut().toString();
        // Both lists are sorted, so a row need not follow the order in which findChildren returns
        // the buttons.
        found.sort();
        buttons.sort();
        QCOMPARE(found, buttons);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        // Each step a button's object name to click, "close" for the window's
        // close button, or keys pressed where the focus is.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("handedBack");
        const int yes = QDialog::Accepted;
        const int no = QDialog::Rejected;
        // A lambda without a declared return type returns by value. The helper therefore returns
        // the address of the QTestData that addRow gives, and each row dereferences it before
        // streaming.
        const auto row = [](const char *kind, const char *how) {
            return &QTest::addRow("%s, %s", kind, how);
        };
        // Each Password row expects the field to hold the focus at the start, which is where the
        // typed text and the Return and Escape keys land.
        const QString pw = "lineEditPasw";
        *row("Password", "accept") << "Password" << "secret" << QStringList{"pushButtonPswOk"}
                                   << yes << pw << "secret";
        *row("Password", "return in the field")
            << "Password" << "pw" << QStringList{"Return"} << yes << pw << "pw";
        *row("Password", "accelerator")
            << "Password" << "pw" << QStringList{"Alt+A"} << yes << pw << "pw";
        *row("Password", "empty, accepted")
            << "Password" << "" << QStringList{"pushButtonPswOk"} << yes << pw << "";
        *row("Password", "cancel") << "Password" << "secret"
                                   << QStringList{"pushButtonPaswCan"} << no << pw << "secret";
        *row("Password", "cancel accelerator")
            << "Password" << "secret" << QStringList{"Alt+C"} << no << pw << "secret";
        *row("Password", "escape")
            << "Password" << "secret" << QStringList{"Escape"} << no << pw << "secret";
        *row("Password", "close button")
            << "Password" << "secret" << QStringList{"close"} << no << pw << "secret";

        const QString ip = "lineEditNewIP";
        // Apply hands back the typed address as one number: 192·2^24 + 168·2^16 + 1·2^8 + 10 =
        // 3232235786.
        const QString typedIp = "192.168.1.10";
        *row("ChangeIP", "apply") << "ChangeIP" << typedIp << QStringList{"pushButtonN1"} << yes
                                  << ip << "3232235786";
        *row("ChangeIP", "apply accelerator")
            << "ChangeIP" << typedIp << QStringList{"Alt+A"} << yes << ip << "3232235786";
        *row("ChangeIP", "cancel")
            << "ChangeIP" << typedIp << QStringList{"pushButtonN2"} << no << ip << "";
        *row("ChangeIP", "cancel accelerator")
            << "ChangeIP" << typedIp << QStringList{"Alt+C"} << no << ip << "";
        *row("ChangeIP", "escape") << "ChangeIP" << typedIp << QStringList{"Escape"} << no
                                   << ip << "";
        *row("ChangeIP", "close button")
            << "ChangeIP" << typedIp << QStringList{"close"} << no << ip << "";

        // No has the first focus and no button is a default, so Return
        // confirms nothing.
        const QString noButton = "pushButtonInf2";
        *row("InfoMessage", "yes") << "InfoMessage" << "" << QStringList{"pushButtonInf1"}
                                   << yes << noButton << "";
        *row("InfoMessage", "yes accelerator")
            << "InfoMessage" << "" << QStringList{"Alt+Y"} << yes << noButton << "";
        *row("InfoMessage", "no") << "InfoMessage" << "" << QStringList{"pushButtonInf2"} << no
                                  << noButton << "";
        *row("InfoMessage", "no accelerator")
            << "InfoMessage" << "" << QStringList{"Alt+N"} << no << noButton << "";
        *row("InfoMessage", "escape")
            << "InfoMessage" << "" << QStringList{"Escape"} << no << noButton << "";
        *row("InfoMessage", "close button")
            << "InfoMessage" << "" << QStringList{"close"} << no << noButton << "";
        *row("InfoMessage", "return, then space on No")
            << "InfoMessage" << "" << QStringList{"Return", "Space"} << no << noButton << "";

        *row("DateTime", "apply") << "DateTime" << "" << QStringList{"pushButtonDT1"} << yes
                                  << "" << "";
        *row("DateTime", "apply accelerator")
            << "DateTime" << "" << QStringList{"Alt+A"} << yes << "" << "";
        *row("DateTime", "cancel") << "DateTime" << "" << QStringList{"pushButtonDT2"} << no
                                   << "" << "";
        *row("DateTime", "cancel accelerator")
            << "DateTime" << "" << QStringList{"Alt+C"} << no << "" << "";
        *row("DateTime", "escape") << "DateTime" << "" << QStringList{"Escape"} << no << ""
                                   << "";

        *row("NewPas", "cancel") << "NewPas" << "" << QStringList{"pushButtonNP2"} << no << ""
                                 << "";
        *row("NewPas", "cancel accelerator")
            << "NewPas" << "" << QStringList{"Alt+C"} << no << "" << "";
        *row("NewPas", "escape") << "NewPas" << "" << QStringList{"Escape"} << no << "" << "";
    }

    // Each answer as the user gives it, once the dialog has the keyboard.
    void answers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, steps);
        QFETCH(int, result);
        QFETCH(QString, focus);
        QFETCH(QString, handedBack);
        const Kind &made = kinds()[kind];
        // The owner is on screen before the dialog opens, so the dialog comes up over an exposed
        // window.
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        auto *dialog = qobject_cast<QDialog *>(made.make(&owner, "answered"));
        QVERIFY(dialog);
        // Starts as none, so a callback that never ran fails the focus check; a null focus widget
        // gives an empty name instead.
        QString focusAtStart = "none";
        int stepsTaken = 0;
        // Runs while exec() below blocks, once the dialog is shown; each click and key reaches the
        // dialog through the event loop that exec() runs.
        answerNextModal<QDialog>([&](QDialog *shown) {
            focusAtStart = QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                       : QString();
            if (made.field)
                QTest::keyClicks(shown->findChild<QLineEdit *>(made.field), typed);
            // The steps stop once the dialog is hidden. If an earlier step already ended the
            // dialog, stepsTaken falls short and the count check fails. The Return-then-Space row
            // relies on Return leaving the dialog open, so that Space on the focused No button
            // answers it.
            for (const QString &step : steps) {
                if (!shown->isVisible())
                    break;
                // close() sends a close event, standing for the window's close button; every close
                // row expects Rejected.
                if (step == "close")
                    shown->close();
                else if (auto *button = shown->findChild<QPushButton *>(step))
                    QTest::mouseClick(button, Qt::LeftButton);
                else
                    QTest::keySequence(QApplication::focusWidget(), QKeySequence(step));
                ++stepsTaken;
            }
        });
        QCOMPARE(dialog->exec(), result);
        QCOMPARE(stepsTaken, steps.size());
        // Rows with an empty focus, the DateTime and NewPas ones, skip the focus check.
        if (!focus.isEmpty())
            QCOMPARE(focusAtStart, focus);
        QVERIFY(dialog->isHidden());
        // Only Password and ChangeIP have a handedBack; it reads the dialog after exec() has
        // returned and the dialog is hidden.
        if (made.handedBack)
            QCOMPARE(made.handedBack(dialog, result), handedBack);
        // Deleting the dialog before owner goes out of scope removes it from owner's children, so
        // owner's destructor does not delete it a second time.
        delete dialog;
    }
};

TOLM_TEST_CLASS(TestDialogForms)
#include "tst_dialogforms.moc"

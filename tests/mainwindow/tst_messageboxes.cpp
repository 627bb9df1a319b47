/*
 * Checks three small dialogs: the question box InfoMessage, the information box InfoMes2 and the
 * about window TolmAbout. Form checks read the default label texts, fonts, wrapping and minimum
 * sizes. Behaviour checks place a box over an Owner window and use systemClick on the owner's
 * button. While the box is shown and modal, the click must not register; once OK dismisses the
 * box, the next click must. Closing by OK, Escape or close() only hides a box, which stays a child
 * of its owner.
 */
#include "infomes2.h"
#include "infomessage.h"
#include "modaldriver.h"
#include "testregistry.h"
#include "tolmabout.h"
#include "tolmversion.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A stand-in for the main window: a shown window with one button to click.
struct Owner {
    // The window is declared first, so it is built before the button that takes it as parent; the
    // window then deletes the button.
    QWidget window;
    QPushButton *button = new QPushButton("Scan", &window);
    Owner()
    {
        (new QVBoxLayout(&window))->addWidget(button);
        window.show();
    }
};

} // namespace

// The question box, the information box and the about window.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void questionForm()
    {
        InfoMessage box;
        QCOMPARE(box.textLabel6->text(), QString("textLabel6"));
        // The question text uses a 13-point font and does not wrap.
        QCOMPARE(box.textLabel6->font().pointSize(), 13);
        QVERIFY(!box.textLabel6->wordWrap());
        QVERIFY(!box.pushButtonInf1->autoDefault());
        QVERIFY(!box.pushButtonInf2->autoDefault());
        // At least 400 pixels wide however short the message.
        QVERIFY(box.minimumWidth() >= 400);
        QVERIFY(box.width() >= 400 && box.height() >= 114);
    }

    // Tab goes from No, which has the first focus, on to Yes.
    void questionFocusStartsOnNo()
    {
        InfoMessage box(nullptr, "info", true);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // Focus starts on No (pushButtonInf2), and Tab cycles between only the two buttons.
        QCOMPARE(QApplication::focusWidget(), box.pushButtonInf2);
        QTest::keyClick(box.pushButtonInf2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box.pushButtonInf1);
        QTest::keyClick(box.pushButtonInf1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box.pushButtonInf2);
    }

    void showTextAloneShowsNothing()
    {
        Owner owner;
        InfoMessage box(&owner.window, "info", true);
        // showText sets text and colour but leaves the box hidden; the caller shows it.
        box.showText("Do you want to upload\nnew firmware?", QColor(10, 10, 140));
        QVERIFY(box.isHidden());
        QCOMPARE(box.textLabel6->text(), QString("Do you want to upload\nnew firmware?"));
        // The colour is checked in all three palette groups, so it holds whether or not the box is
        // active.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(box.textLabel6->palette().color(group, QPalette::WindowText),
                     QColor(10, 10, 140));
    }

    void informationForm()
    {
        InfoMes2 box;
        QVERIFY(!box.windowIcon().isNull());
        QCOMPARE(box.textLabelIM->text(), QString("textLabel1"));
        // Rich text, unlike the question box, so SetText may carry markup such as line breaks.
        QCOMPARE(box.textLabelIM->textFormat(), Qt::RichText);
        QVERIFY(box.textLabelIM->wordWrap());
        QVERIFY(box.minimumWidth() >= 400);
        QVERIFY(box.width() >= 400 && box.height() >= 116);
    }

    // show() returns at once, yet the box keeps the main window from input.
    void informationIsModalButDoesNotWait()
    {
        Owner owner;
        QVERIFY(QTest::qWaitForWindowExposed(&owner.window));
        QSignalSpy clicks(owner.button, &QPushButton::clicked);
        // The owner parents the box and deletes it at the end of the scope.
        auto *box = new InfoMes2(&owner.window, "mse", true);
        box->SetText("New configuration was accepted.<br>Please wait for Tolm's restart.");
        box->show();
        QVERIFY(box->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // The box is the active modal widget even though show() has already returned.
        QCOMPARE(QApplication::activeModalWidget(), box);
        systemClick(owner.button);
        QCOMPARE(clicks.count(), 0);

        QTest::mouseClick(box->pushButtonIMOK, Qt::LeftButton);
        // OK hides the box, and from then on the owner's button takes clicks again.
        QVERIFY(box->isHidden());
        systemClick(owner.button);
        QCOMPARE(clicks.count(), 1);
        // Closing only hides: the box stays a child of its owner.
        QCOMPARE(box->parent(), &owner.window);
    }

    void informationClosesWithEscapeAndCloseButton()
    {
        Owner owner;
        InfoMes2 box(&owner.window, "mse", true);
        box.SetText("Default values were set.");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Escape hides the box, and close() does the same after a second show().
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(box.isHidden());
        box.show();
        QVERIFY(box.isVisible());
        box.close();
        QVERIFY(box.isHidden());
    }

    // "<br>" breaks the line and a long message wraps within the box, which
    // grows in height instead of width.
    void informationWrapsRichText()
    {
        InfoMes2 box;
        box.SetText("first<br>second");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // One line's height sets the yardstick for the two checks below.
        const int oneLine = box.textLabelIM->fontMetrics().height();
        QVERIFY(box.textLabelIM->sizeHint().height() >= 2 * oneLine);
        // The break stays as markup in the text, not as a newline character.
        QVERIFY(!box.textLabelIM->text().contains("\n"));

        // Sixty repeats of "word " make 300 characters, far more than one line at the box's width.
        const QString longText = QString("word ").repeated(60);
        box.SetText(longText);
        QCOMPARE(box.textLabelIM->text(), longText);
        // At its present width the label needs more than two lines, so the box grows downward
        // rather than sideways.
        QVERIFY(box.textLabelIM->heightForWidth(box.textLabelIM->width()) > 2 * oneLine);
    }

    void aboutForm()
    {
        TolmAbout about;
        QVERIFY(!about.windowIcon().isNull());
        QCOMPARE(about.textLabel7->text(),
                 QString("Professional UPS monitor with GSM gateway\nVersion " TOLM_VERSION));
        QVERIFY(about.width() >= 258 && about.height() >= 110);
    }

    // Made the way the about command makes it: a modal top-level dialog that
    // show() does not wait for.
    void aboutIsModalButDoesNotWait()
    {
        Owner owner;
        QVERIFY(QTest::qWaitForWindowExposed(&owner.window));
        QSignalSpy clicks(owner.button, &QPushButton::clicked);
        // The QPointer shows whether the dialog is deleted rather than only hidden.
        QPointer<TolmAbout> about = new TolmAbout(&owner.window, "about", Qt::Dialog);
        about->setWindowModality(Qt::ApplicationModal);
        about->show();
        QVERIFY(about->isWindow());
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(QApplication::activeModalWidget(), about.data());
        systemClick(owner.button);
        QCOMPARE(clicks.count(), 0);

        QTest::mouseClick(about->pushButtonAbout, Qt::LeftButton);
        // After OK the about window still exists, only hidden.
        QVERIFY(about);
        QVERIFY(about->isHidden());
        systemClick(owner.button);
        QCOMPARE(clicks.count(), 1);
    }
};

TOLM_TEST_CLASS(TestMessageBoxes)
#include "tst_messageboxes.moc"

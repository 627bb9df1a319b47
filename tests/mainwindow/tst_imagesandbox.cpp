/*
 * Checks the built-in images in the resource file and the MessageErr error box. The image tests
 * are data-driven: images_data lists each name with its size at ratio 1, and images loads both
 * that file and its @2x twin and checks size, pixel ratio, depth and alpha. The box tests build a
 * MessageErr over a shown owner widget and drive it through ShowText, show, a button click and
 * Escape. They then check its text, colour, modality and visibility.
 */
#include "messageerr.h"
#include "testregistry.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

// The built-in images and the error box that every command reports in.
class TestImagesAndErrorBox : public QObject
{
    Q_OBJECT

private slots:
    void images_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // Sizes here are at ratio 1. Every name listed must also have a @2x file, or images fails
        // on its second pass.
        const QList<QPair<QString, QSize>> images = {
            {"UPS.png", {48, 48}}, {"connect.png", {48, 48}}, {"stock-eye-16.png", {16, 16}},
            {"properties.png", {24, 24}}, {"Tolm.png", {50, 44}}, {"preferences.png", {24, 24}},
            {"monitoring_section.png", {32, 32}}, {"memory.png", {32, 32}},
            {"stock_form-time-field.png", {24, 24}}, {"info.png", {24, 24}},
            {"exit.png", {32, 32}}, {"start.png", {24, 24}}, {"stop.png", {24, 24}},
            {"err.png", {48, 48}}, {"change-password-32.png", {32, 32}}, {"info2.png", {48, 48}}};
        // Each row is named by its file name, so a failing row points straight at the image.
        for (const auto &image : images)
            QTest::newRow(qPrintable(image.first)) << image.first << image.second;
    }

    void images()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Each image is drawn at twice its size as well, for scaled screens.
        for (const int ratio : {1, 2}) {
            QString path = ":/images/" + name;
            if (ratio > 1)
                path.insert(path.lastIndexOf('.'), QString("@%1x").arg(ratio));
            const QImage image(path);
            QCOMPARE(image.size(), size * ratio);
            QCOMPARE(image.devicePixelRatio(), qreal(ratio));
            // Tolm.png is the only palette image: 8-bit indexed, 32 colours, no alpha. Every other
            // image is 32-bit with alpha.
            if (name == "Tolm.png") {
                QCOMPARE(image.format(), QImage::Format_Indexed8);
                QCOMPARE(image.colorCount(), 32);
                QVERIFY(!image.hasAlphaChannel());
            } else {
                QCOMPARE(image.depth(), 32);
                QVERIFY(image.hasAlphaChannel());
            }
        }
    }

    void unknownImageIsEmpty()
    {
        // A missing resource gives a null pixmap, not an error.
        QVERIFY(QPixmap(":/images/nothing.png").isNull());
    }

    void errorBoxForm()
    {
        MessageErr box;
        // Until ShowText is called, the label keeps its built-in placeholder text.
        QCOMPARE(box.textLabelMeEr->text(), QString("A message"));
        QVERIFY(box.minimumWidth() >= 450);
        QVERIFY(box.width() >= 450);
        QVERIFY(!box.textLabelMeEr->wordWrap());
        QCOMPARE(box.textLabelMeEr->font().pointSize(), 13);
        QVERIFY(!box.windowIcon().isNull());
    }

    void showTextAloneShowsNothing()
    {
        QWidget owner;
        owner.show();
        MessageErr box(&owner, "mes", true);
        // ShowText sets the text and the same colour for both the active and the disabled palette
        // groups. It leaves showing the box to the caller.
        box.ShowText("There is no reply", QColor(100, 10, 10));
        QVERIFY(box.isHidden());
        QCOMPARE(box.textLabelMeEr->text(), QString("There is no reply"));
        QCOMPARE(box.textLabelMeEr->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(100, 10, 10));
        QCOMPARE(box.textLabelMeEr->palette().color(QPalette::Disabled, QPalette::WindowText),
                 QColor(100, 10, 10));
    }

    void secondMessageReplacesTheFirst()
    {
        QWidget owner;
        owner.show();
        MessageErr box(&owner, "mes", true);
        box.ShowText("first", QColor(100, 10, 10));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Modal although shown with show(): the owner takes no input.
        QCOMPARE(QApplication::activeModalWidget(), &box);
        // A second ShowText on a box that is already up replaces the text and colour in place.
        box.ShowText("second", QColor(180, 30, 30));
        box.show();
        QCOMPARE(box.textLabelMeEr->text(), QString("second"));
        QCOMPARE(box.textLabelMeEr->palette().color(QPalette::WindowText), QColor(180, 30, 30));
        QTest::mouseClick(box.pushButtonMeEr, Qt::LeftButton);
        QVERIFY(box.isHidden());
    }

    void escapeHidesAndTheNextMessageShowsAgain()
    {
        QWidget owner;
        owner.show();
        MessageErr box(&owner, "mes", true);
        box.ShowText("first", QColor(100, 10, 10));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Escape hides the box just as its button does. The same box can then be filled and shown
        // again.
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(box.isHidden());
        box.ShowText("next", QColor(150, 10, 10));
        box.show();
        QVERIFY(box.isVisible());
    }
};

TOLM_TEST_CLASS(TestImagesAndErrorBox)
#include "tst_imagesandbox.moc"

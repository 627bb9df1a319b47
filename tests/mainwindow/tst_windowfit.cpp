/*
 * Checks usableArea and largestFrame, which work out the room a window may take from a screen's
 * geometry, its available geometry, the device pixel ratio and, for usableArea, the frame size.
 * When the available rectangle differs from the screen's, the work area counts as known and is
 * returned as it stands, though in the 150 % row it is pulled a pixel in at each edge. When the
 * two are equal, room is kept for panels and docks and given up only as far as the frame needs.
 */
#include "testregistry.h"
#include "windowfit.h"

#include <QTest>

// The part of a screen a window may take, from the screen's figures alone:
// where the work area is known and where it is not.
class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void usableArea_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("usable");

        const QRect laptop(0, 0, 1366, 768);
        QTest::newRow("known: a bottom panel") << laptop << QRect(0, 0, 1366, 736) << 1.0
                                               << QSize(600, 400) << QRect(0, 0, 1366, 736);
        QTest::newRow("known: a top bar and a left dock")
            << laptop << QRect(64, 32, 1302, 736) << 1.0 << QSize(600, 400)
            << QRect(64, 32, 1302, 736);
        // A known work area is not widened for a frame that does not fit in it.
        QTest::newRow("known: a frame larger than the area")
            << laptop << QRect(64, 32, 1302, 736) << 1.0 << QSize(1400, 800)
            << QRect(64, 32, 1302, 736);
        // 1920x1080 less a 48 px panel at 150 %: 1032 / 1.5 rounds to 688.
        QTest::newRow("known at 150 %: a pixel in at each edge")
            << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 688) << 1.5 << QSize(600, 400)
            << QRect(1, 1, 1278, 686);

        // An unknown work area keeps 64 px at each side and 48 at top and bottom: 1366 - 128 =
        // 1238 wide, 768 - 96 = 672 high.
        QTest::newRow("unknown: room for panels and docks")
            << laptop << laptop << 1.0 << QSize(600, 400) << QRect(64, 48, 1238, 672);
        // The margins count from the screen's own origin: 1920 + 64 = 1984.
        QTest::newRow("unknown: a monitor right of another")
            << QRect(1920, 0, 1366, 768) << QRect(1920, 0, 1366, 768) << 1.0 << QSize(600, 400)
            << QRect(1984, 48, 1238, 672);
        // Height 700 exceeds 672, so the panels give way and the frame is centred: (768 - 700) / 2
        // = 34, with the frame's own height.
        QTest::newRow("unknown: too high for both panels")
            << laptop << laptop << 1.0 << QSize(600, 700) << QRect(64, 34, 1238, 700);
        // Likewise across: the width is the frame's 1300, and x = (1366 - 1300) / 2 = 33.
        QTest::newRow("unknown: too wide for both docks")
            << laptop << laptop << 1.0 << QSize(1300, 400) << QRect(33, 48, 1300, 672);
        QTest::newRow("unknown: larger than the screen")
            << laptop << laptop << 1.0 << QSize(1400, 800) << laptop;
        // 1366x768 at 175 % is 780x439 logical pixels.
        QTest::newRow("unknown at 175 %")
            << QRect(0, 0, 780, 439) << QRect(0, 0, 780, 439) << 1.75 << QSize(600, 400)
            << QRect(65, 19, 650, 401);
    }

    void usableArea()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(qreal, ratio);
        QFETCH(QSize, frame);
        QFETCH(QRect, usable);
        // The leading :: reaches the free function; inside the class the bare name would mean this
        // slot.
        QCOMPARE(::usableArea(screen, available, ratio, frame), usable);
    }

    void largestFrame_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("largest");

        QTest::newRow("known: the work area") << QRect(0, 0, 1366, 768)
                                              << QRect(64, 32, 1302, 736) << 1.0
                                              << QSize(1302, 736);
        // The width is 1366 because docks give way to a wide window; the height is 768 - 2 * 48 =
        // 672.
        QTest::newRow("unknown: the whole width, less both panels' height")
            << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 768) << 1.0 << QSize(1366, 672);
        QTest::newRow("unknown at 175 %") << QRect(0, 0, 780, 439) << QRect(0, 0, 780, 439)
                                          << 1.75 << QSize(778, 341);
    }

    // A dock at the side gives way to a wide window; panels take their room.
    void largestFrame()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(qreal, ratio);
        QFETCH(QSize, largest);
        QCOMPARE(::largestFrame(screen, available, ratio), largest);
    }
};

TOLM_TEST_CLASS(TestWindowFit)
#include "tst_windowfit.moc"

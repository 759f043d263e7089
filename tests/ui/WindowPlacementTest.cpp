// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window goes: saved values made safe, put onto the screens, and the inner window
// sized so that the outer frame stays as wanted while the window manager reports its frame.
#include "WindowPlacement.h"

#include <QTest>

#include <climits>

using namespace quorvel;

namespace {

// Reads four numbers from index first on, so the list must hold at least first + 4 entries. With
// first = 1 the word in front is skipped: "inner 3 22 200 200" gives QRect(3, 22, 200, 200).
QRect rectFrom(const QStringList &numbers, int first)
{
    return QRect(numbers.at(first).toInt(), numbers.at(first + 1).toInt(),
                 numbers.at(first + 2).toInt(), numbers.at(first + 3).toInt());
}

} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void savedValuesAreClampedFirst_data()
    {
        QTest::addColumn<QList<int>>("saved"); // left, top, width, height
        QTest::addColumn<QRect>("outer");
        QTest::newRow("ordinary values pass unchanged")
            << QList<int>{60, 40, 420, 300} << QRect(60, 40, 420, 300);
        QTest::newRow("the largest integers")
            << QList<int>{INT_MAX, INT_MAX, INT_MAX, INT_MAX}
            << QRect(geometryLimit, geometryLimit, geometryLimit, geometryLimit);
        // Positions and sizes have different lower bounds: a position stops at -geometryLimit,
        // while a size rises to the smallest usable one, 120 by 100.
        QTest::newRow("the most negative integers")
            << QList<int>{-INT_MAX, -INT_MAX, -INT_MAX, -INT_MAX}
            << QRect(-geometryLimit, -geometryLimit, 120, 100);
        // INT_MIN is one below -INT_MAX and has no positive counterpart in an int, so code that
        // negated it would overflow; hence a row of its own.
        QTest::newRow("the smallest integers") << QList<int>{INT_MIN, INT_MIN, INT_MIN, INT_MIN}
                                               << QRect(-geometryLimit, -geometryLimit, 120, 100);
        QTest::newRow("a size below the smallest usable one")
            << QList<int>{10, 10, 3, -40} << QRect(10, 10, 120, 100);
    }

    void savedValuesAreClampedFirst()
    {
        QFETCH(QList<int>, saved);
        QFETCH(QRect, outer);
        const QRect sane = saneOuterRect(saved[0], saved[1], saved[2], saved[3], QSize(120, 100));
        QCOMPARE(sane, outer);
        // Every edge is computable without overflow.
        QVERIFY(qint64{sane.right()} == qint64{sane.left()} + sane.width() - 1);
        // QRect derives its far edges as ints, so the same sum in 64 bits shows whether one
        // wrapped. For top 10 and height 100 both sides are 109.
        QVERIFY(qint64{sane.bottom()} == qint64{sane.top()} + sane.height() - 1);
    }

    void windowLandsOnAScreen_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("placed");
        const QList<QRect> one{QRect(0, 0, 1280, 1024)};
        const QList<QRect> two{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768)};
        QTest::newRow("on the screen: unchanged")
            << one << QRect(60, 40, 420, 300) << QRect(60, 40, 420, 300);
        // The window spans x from -100 to 319, so part of it is still on the screen and it is left
        // where it was.
        QTest::newRow("partly off the screen: unchanged")
            << one << QRect(-100, -10, 420, 300) << QRect(-100, -10, 420, 300);
        QTest::newRow("wholly left of the screen: moved to its left edge")
            << one << QRect(-5000, 10, 420, 300) << QRect(0, 10, 420, 300);
        // The lowest top that keeps the whole window visible is 1024 - 300 = 724; the left edge is
        // already on the screen and stays.
        QTest::newRow("far below: moved up to the bottom edge")
            << one << QRect(10, 90000, 420, 300) << QRect(10, 724, 420, 300);
        QTest::newRow("larger than the screen: shrunk to it")
            << one << QRect(0, 0, geometryLimit, geometryLimit) << QRect(0, 0, 1280, 1024);
        // The width is cut to 1280 before the left edge is moved to 0; the height of 300 fits and
        // is kept.
        QTest::newRow("largest size far to the left: shrunk and moved on")
            << one << QRect(-geometryLimit, 10, geometryLimit, 300) << QRect(0, 10, 1280, 300);
        QTest::newRow("on the second screen: unchanged")
            << two << QRect(1500, 100, 300, 200) << QRect(1500, 100, 300, 200);
        // The second screen covers x from 1280 to 2303, so the rightmost place for a width of 300
        // is 1280 + 1024 - 300 = 2004.
        QTest::newRow("right of both screens: onto the nearer second one")
            << two << QRect(9000, 100, 300, 200) << QRect(2004, 100, 300, 200);
        QTest::newRow("no screens at all: unchanged")
            << QList<QRect>{} << QRect(9000, 100, 300, 200) << QRect(9000, 100, 300, 200);
    }

    void windowLandsOnAScreen()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, wanted);
        QFETCH(QRect, placed);
        QCOMPARE(placeOnScreens(wanted, screens, QSize(120, 100)), placed);
    }

    // Each step is "frame L T R B" (the window manager reports its frame), "inner X Y W H" (the
    // window system says where the inner window is now), "maximized" or "normal" (the window
    // manager begins or stops sizing the window itself). The outer frame is the normal one.
    void outerFrameStaysAsWanted_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QRect>("lastRequest");
        QTest::addColumn<QRect>("outer");
        // The request is the wanted frame less the margins: left 2 + 1, top 2 + 20, width 200 - 1
        // - 1 = 198, height 200 - 20 - 5 = 175. The inner size of 200 by 200 reported before and
        // after the frame must not be taken for a resize by the user.
        QTest::newRow("frame reported after the window manager framed the window")
            << QRect(2, 2, 200, 200)
            << QStringList{"inner 3 22 200 200", "frame 1 20 1 5", "inner 3 22 200 200",
                           "inner 3 22 198 175"}
            << QRect(3, 22, 198, 175) << QRect(2, 2, 200, 200);
        QTest::newRow("a title bar only, no side or bottom border")
            << QRect(2, 2, 200, 200) << QStringList{"frame 0 18 0 0", "inner 2 20 200 182"}
            << QRect(2, 20, 200, 182) << QRect(2, 2, 200, 200);
        // The stale inner size of 420 by 300 must not become the new wish. The second frame is
        // again taken off the wanted 420 by 300, which gives top 40 + 18 = 58 and height 300 - 18
        // = 282.
        QTest::newRow("the frame changes late, after stale positions")
            << QRect(60, 40, 420, 300)
            << QStringList{"frame 1 20 1 5", "inner 61 60 420 300", "frame 0 18 0 0",
                           "inner 60 58 420 282"}
            << QRect(60, 58, 420, 282) << QRect(60, 40, 420, 300);
        QTest::newRow("the same frame reported again asks nothing")
            << QRect(2, 2, 200, 200)
            << QStringList{"frame 1 20 1 5", "inner 3 22 198 175", "frame 1 20 1 5"}
            << QRect(3, 22, 198, 175) << QRect(2, 2, 200, 200);
        // Once the requested geometry has arrived, a further change is the user's and moves the
        // outer frame: 50 - 1, 60 - 20, 300 + 2 and 250 + 25 give QRect(49, 40, 302, 275). It is
        // not answered with a new request.
        QTest::newRow("the user moves and resizes the framed window")
            << QRect(2, 2, 200, 200)
            << QStringList{"frame 1 20 1 5", "inner 3 22 198 175", "inner 50 60 300 250"}
            << QRect(3, 22, 198, 175) << QRect(49, 40, 302, 275);
        // Without a frame report the outer frame can't be worked out from the inner window, so the
        // wanted one stands although the inner window is at 3, 22. The null QRect means that
        // nothing was requested.
        QTest::newRow("no frame ever reported: the wanted frame")
            << QRect(2, 2, 200, 200) << QStringList{"inner 3 22 200 200"} << QRect()
            << QRect(2, 2, 200, 200);
        // Zero margins still count as a report, unlike the row before: a request is made, and the
        // later move to 10, 12 is followed.
        QTest::newRow("a window system without frames")
            << QRect(2, 2, 200, 200) << QStringList{"frame 0 0 0 0", "inner 10 12 200 200"}
            << QRect(2, 2, 200, 200) << QRect(10, 12, 200, 200);
        QTest::newRow("maximized: its frame and size ask nothing, the normal frame stays")
            << QRect(200, 150, 500, 400)
            << QStringList{"frame 1 20 1 5", "inner 201 170 498 375", "maximized", "frame 0 19 0 0",
                           "inner 0 19 1280 1005"}
            << QRect(201, 170, 498, 375) << QRect(200, 150, 500, 400);
        QTest::newRow("restored: the normal frame is back and a later move counts")
            << QRect(200, 150, 500, 400)
            << QStringList{"frame 1 20 1 5", "inner 201 170 498 375", "maximized",
                           "frame 0 19 0 0", "inner 0 19 1280 1005",  "normal",
                           "frame 1 20 1 5", "inner 201 170 498 375", "inner 301 170 498 375"}
            << QRect(201, 170, 498, 375) << QRect(300, 150, 500, 400);
        // The request for 201, 170 is never confirmed before the window is maximized. After
        // "normal" the tracker must no longer wait for it, so the inner window at 251, 170 counts
        // as a move to an outer 250, 150. The new title bar then gives top 150 + 18 = 168 and
        // height 400 - 18 = 382.
        QTest::newRow("a request on its way when the window is maximized is dropped")
            << QRect(200, 150, 500, 400) << QStringList{"frame 1 20 1 5",        "maximized",
                                                        "inner 0 19 1280 1005",  "normal",
                                                        "inner 251 170 498 375", "frame 0 18 0 0",
                                                        "inner 250 168 500 382"}
            << QRect(250, 168, 500, 382) << QRect(250, 150, 500, 400);
    }

    void outerFrameStaysAsWanted()
    {
        QFETCH(QRect, wanted);
        QFETCH(QStringList, steps);
        QFETCH(QRect, lastRequest);
        QFETCH(QRect, outer);
        FrameTracker tracker(wanted);
        QRect inner = wanted;
        // Stays null until the tracker asks for something, and afterwards holds the latest
        // request, since a report that asks nothing leaves it alone.
        QRect requested;
        for (const QString &step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            if (words[0] == QStringLiteral("maximized") || words[0] == QStringLiteral("normal")) {
                tracker.setSizedByWindowManager(words[0] == QStringLiteral("maximized"));
            } else if (words[0] == QStringLiteral("frame")) {
                // The rectangle only carries the four numbers here: its x, y, width and height are
                // the left, top, right and bottom margins.
                const QRect m = rectFrom(words, 1);
                if (const auto request =
                        tracker.frameReported(QMargins(m.x(), m.y(), m.width(), m.height())))
                    requested = *request;
            } else {
                // Requests are not applied to the inner window; only an "inner" step moves it.
                // That lets a row play a window system that answers late or with old values.
                inner = rectFrom(words, 1);
                tracker.innerChanged(inner);
            }
        }
        QCOMPARE(requested, lastRequest);
        // In the row that ends maximized, inner is the maximized geometry, and the normal frame
        // must come back all the same.
        QCOMPARE(tracker.normalOuter(inner), outer);
    }

    void dialogIsCentredWithItsFrame_data()
    {
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("inner");
        QTest::newRow("no frame") << QMargins() << QRect(481, 402, 318, 219);
        // The frame is centred, not the inner window. The outer size is 320 by 244, so its corner
        // is at (1280 - 320) / 2 = 480 and (1024 - 244) / 2 = 390; adding the left and top margins
        // gives 481, 410.
        QTest::newRow("title bar and borders")
            << QMargins(1, 20, 1, 5) << QRect(481, 410, 318, 219);
        QTest::newRow("title bar only") << QMargins(0, 18, 0, 0) << QRect(481, 411, 318, 219);
    }

    void dialogIsCentredWithItsFrame()
    {
        QFETCH(QMargins, frame);
        QFETCH(QRect, inner);
        const QRect screen(0, 0, 1280, 1024);
        const QRect placed = centredInner(QSize(318, 219), frame, screen);
        QCOMPARE(placed, inner);
        const QPoint offCentre = placed.marginsAdded(frame).center() - screen.center();
        // Centres are whole pixels, so an odd difference in size may leave the frame one pixel
        // off.
        QVERIFY(offCentre.manhattanLength() <= 1);
    }
};

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The core's pacing timer over a QTimer: a new interval restarts the count, as the reader's flash
// pacing expects, but the same interval set again leaves a running count alone.
#include "Adapters.h"

#include <QTest>
#include <QTimer>

#include <memory>

using namespace quorvel;

class AdaptersTest : public QObject
{
    Q_OBJECT

private slots:
    void pacingTimerKeepsOrRestartsItsCount_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("the same interval leaves a running count alone") << 10000 << 10000 << false;
        QTest::newRow("a longer interval starts the count again") << 10000 << 20000 << true;
        QTest::newRow("a shorter interval starts the count again") << 20000 << 10000 << true;
    }

    void pacingTimerKeepsOrRestartsItsCount()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, restarts);
        QTimer timer;
        // A coarse timer may round its count by a twentieth of the interval, which would hide
        // the difference looked for.
        timer.setTimerType(Qt::PreciseTimer);
        QtPacingTimer pacing(&timer);
        pacing.setInterval(first);
        pacing.setEnabled(true);
        // Long enough for any restart to show in what remains of the count.
        QTest::qWait(400);
        pacing.setInterval(second);
        QVERIFY(pacing.enabled());
        QCOMPARE(pacing.interval(), second);
        const int remaining = timer.remainingTime();
        if (restarts)
            QVERIFY2(remaining > second - 200, qPrintable(QString::number(remaining)));
        else
            QVERIFY2(remaining <= second - 300, qPrintable(QString::number(remaining)));
    }

    void settingAnIntervalDoesNotStartAStoppedTimer()
    {
        QTimer timer;
        QtPacingTimer pacing(&timer);
        pacing.setInterval(500);
        pacing.setInterval(700);
        QVERIFY(!pacing.enabled());
        QVERIFY(!timer.isActive());
    }

    // The window's timer is its child and outlives the adapter by a moment; a tick in that moment
    // must not reach the adapter that is gone.
    void aTimerThatOutlivesItsAdapterTicksIntoNothing()
    {
        QTimer timer;
        int ticks = 0;
        auto pacing = std::make_unique<QtPacingTimer>(&timer);
        pacing->setTickHandler([&ticks] { ++ticks; });
        QVERIFY(QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection));
        QCOMPARE(ticks, 1);
        pacing.reset();
        QVERIFY(QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection));
        QCOMPARE(ticks, 1);
    }
};

QTEST_GUILESS_MAIN(AdaptersTest)
#include "AdaptersTest.moc"

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader ended by its session rather than by its close box: a signal from a logout, a closed
// terminal or Ctrl+C, and the application told to quit. Each closes the window, which saves, and
// nothing waits for an answer. Signals that come together ask for one ending; a later one ends an
// unfinished ending at once (seen in a program of its own, SessionEndProbe, whose ending hangs).
#include "WindowFixture.h"

#include "SessionEnd.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <memory>

using namespace quorvel;

namespace {

void setDisposition(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
}

void (*dispositionOf(int signalNumber))(int)
{
    struct sigaction action = {};
    ::sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

} // namespace

class SessionEndTest : public quorvel::testing_support::WindowFixture
{
    Q_OBJECT

    std::unique_ptr<SessionEnd> m_sessionEnd;

    void takeTheEndingSignals()
    {
        m_sessionEnd = std::make_unique<SessionEnd>([this] { m_form->endSession(); });
    }

    // A window whose reader hid the tool bar, a change only a save keeps.
    void openAndChange()
    {
        writeSettings("[Quorvel]\nStay on Top=0\n");
        open();
        m_form->action(Command::ToolBar)->trigger();
        QVERIFY(!m_form->toolBar()->isVisibleTo(m_form.get()));
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { setUpFixture(); }
    void cleanup()
    {
        m_sessionEnd.reset();
        tearDownFixture();
        for (const int signalNumber : SessionEnd::endingSignals)
            setDisposition(signalNumber, SIG_DFL);
    }

    void signalClosesTheWindow_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("ignoredByStarter");
        QTest::newRow("a logout sends SIGTERM") << SIGTERM << false;
        QTest::newRow("a closed terminal sends SIGHUP") << SIGHUP << false;
        QTest::newRow("Ctrl+C sends SIGINT") << SIGINT << false;
        QTest::newRow("SIGHUP under nohup stays ignored") << SIGHUP << true;
    }
    void signalClosesTheWindow()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, ignoredByStarter);
        if (ignoredByStarter)
            setDisposition(signalNumber, SIG_IGN);
        openAndChange();
        takeTheEndingSignals();

        ::raise(signalNumber);
        if (ignoredByStarter) {
            QTest::qWait(200);
            QVERIFY(m_form->isVisible());
            QCOMPARE(readSettings(), QByteArray("[Quorvel]\nStay on Top=0\n"));
            return;
        }
        QTRY_VERIFY(!m_form->isVisible());
        QVERIFY(readSettings().contains("\nTool Bar=0\n"));
    }

    void signalsTogetherAskForOneEnding()
    {
        openAndChange();
        takeTheEndingSignals();
        // All come before the event loop has looked, as a logout's SIGTERM and SIGHUP do. Any of
        // them that ended the program by its default action would end this test.
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        ::raise(SIGINT);
        QVERIFY(m_form->isVisible());
        QTRY_VERIFY(!m_form->isVisible());
        QVERIFY(readSettings().contains("\nTool Bar=0\n"));
    }

    void aSignalAfterAFinishedEndingChangesNothing()
    {
        openAndChange();
        takeTheEndingSignals();
        ::raise(SIGTERM);
        QTRY_VERIFY(!m_form->isVisible());
        // Long enough after the first not to count as coming with it.
        QTest::qWait(int(SessionEnd::togetherWithin.count()) + 200);
        ::raise(SIGHUP);
        // On its way out, the program keeps them from ending it by a signal.
        m_sessionEnd.reset();
        for (const int signalNumber : SessionEnd::endingSignals)
            QVERIFY(dispositionOf(signalNumber) == SIG_IGN);
    }

    void aLaterSignalEndsAnUnfinishedEndingAtOnce_data()
    {
        QTest::addColumn<bool>("eventLoopStuck");
        QTest::addColumn<bool>("afterAPause");
        QTest::newRow("a second signal with the first joins the hung ending") << false << false;
        QTest::newRow("a second signal after a pause ends a hung ending") << false << true;
        QTest::newRow("a second signal after a pause ends a reader whose event loop never looked")
            << true << true;
    }
    void aLaterSignalEndsAnUnfinishedEndingAtOnce()
    {
        QFETCH(bool, eventLoopStuck);
        QFETCH(bool, afterAPause);

        QProcess probe;
        QByteArray output;
        const auto saidSoFar = [&probe, &output](const QByteArray &line) {
            QElapsedTimer waited;
            waited.start();
            while (!output.contains(line + '\n') && waited.elapsed() < 10000 &&
                   probe.state() == QProcess::Running) {
                probe.waitForReadyRead(100);
                output += probe.readAllStandardOutput();
            }
            output += probe.readAllStandardOutput();
            return output.contains(line + '\n');
        };
        probe.start(QStringLiteral(QUORVEL_SESSION_END_PROBE),
                    eventLoopStuck ? QStringList{QStringLiteral("stuck")} : QStringList{});
        QVERIFY2(probe.waitForStarted(10000), qPrintable(probe.errorString()));
        QVERIFY(saidSoFar("ready"));
        const auto pid = static_cast<pid_t>(probe.processId());

        ::kill(pid, SIGTERM);
        if (!eventLoopStuck)
            QVERIFY(saidSoFar("ending"));
        if (afterAPause)
            QTest::qWait(int(SessionEnd::togetherWithin.count()) + 200);
        ::kill(pid, SIGHUP);

        if (afterAPause) {
            QVERIFY2(probe.waitForFinished(5000), "still running 5 s after the second signal");
            QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
            QCOMPARE(probe.exitCode(), SIGHUP);
            QVERIFY(!saidSoFar("ended"));
            return;
        }
        QVERIFY2(!probe.waitForFinished(300), "the second signal ended the program");
        // The disk answers; the ending finishes as the first signal asked.
        probe.write("\n");
        QVERIFY(saidSoFar("ended"));
        QVERIFY(probe.waitForFinished(5000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
    }

    void aFailedSaveAtTheEndOpensNoNotice()
    {
        openAndChange();
        // A settings file nobody may write is refused, for the superuser too.
        QVERIFY(QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::ReadGroup));
        takeTheEndingSignals();
        ::raise(SIGTERM);
        QTRY_VERIFY(!m_form->isVisible());
        QVERIFY(m_form->settingsSaveFailed());
        QCOMPARE(m_dialogs->messages.size(), std::size_t(0));
        QCOMPARE(readSettings(), QByteArray("[Quorvel]\nStay on Top=0\n"));
    }

    void aFailedSaveByTheCloseBoxIsShown()
    {
        openAndChange();
        QVERIFY(QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::ReadGroup));
        takeTheEndingSignals();
        m_form->close();
        QVERIFY(m_form->settingsSaveFailed());
        QCOMPARE(m_dialogs->messages.size(), std::size_t(1));
        QVERIFY(m_dialogs->messages[0].text.startsWith(QStringLiteral("Unable to write to ")));
    }

    void signalsGoBackToTheirDefaultsAfterwards()
    {
        setDisposition(SIGHUP, SIG_IGN);
        open();
        takeTheEndingSignals();
        QVERIFY(dispositionOf(SIGTERM) != SIG_DFL);
        m_sessionEnd.reset();
        QVERIFY(dispositionOf(SIGTERM) == SIG_DFL);
        QVERIFY(dispositionOf(SIGINT) == SIG_DFL);
        QVERIFY(dispositionOf(SIGHUP) == SIG_IGN);
    }

    void leavingTheEventLoopSaves_data()
    {
        QTest::addColumn<bool>("orderedBySession");
        // The platform's session management turns the session manager's order into this event.
        QTest::newRow("the session manager orders the end") << true;
        QTest::newRow("the event loop is told to exit") << false;
    }
    void leavingTheEventLoopSaves()
    {
        QFETCH(bool, orderedBySession);
        openAndChange();
        takeTheEndingSignals();
        QTimer::singleShot(0, qApp, [orderedBySession] {
            if (orderedBySession) {
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(qApp, &quit);
            } else {
                QCoreApplication::exit(0);
            }
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!m_form->isVisible());
        QVERIFY(readSettings().contains("\nTool Bar=0\n"));
    }
};

QTEST_MAIN(SessionEndTest)
#include "SessionEndTest.moc"

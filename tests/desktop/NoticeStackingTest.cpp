// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Notices on a real desktop: whichever window they belong to, they open above the main window
// with the keyboard, so a reader sees them and Enter closes them. Needs an X server with a
// window manager; xprop reads the stacking order and xdotool presses the keys.
#include "Dialogs.h"
#include "FindDialog.h"
#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quorvel;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The window ids an X property of the root window lists, in its order.
QList<WId> rootWindows(const QString &property)
{
    const QString line = run(QStringLiteral("xprop"), {QStringLiteral("-root"), property});
    QList<WId> ids;
    const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto match = hex.globalMatch(line.section(QLatin1Char('#'), 1)); match.hasNext();)
        ids.append(WId(match.next().captured().toULongLong(nullptr, 16)));
    return ids;
}

QString hexId(WId id)
{
    return QStringLiteral("0x") + QString::number(quint64(id), 16);
}

// Watches for the notice while the window's command waits in it: records how the desktop shows
// it, then presses Enter as a reader would. Whatever happens, the notice is closed in the end,
// so a notice that never shows or never takes the keyboard fails the test instead of hanging it.
class NoticeWatcher : public QObject
{
public:
    explicit NoticeWatcher(QString text) : m_text(std::move(text))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(50);
        m_clock.start();
    }

    bool seen = false;
    bool topmost = false;
    bool active = false;
    bool enterPressed = false;
    bool closedByForce = false;
    QRect frame;
    QString desktopState;

private:
    enum class Stage
    {
        Waiting,
        Settling,
        EnterPressed,
        Done
    };

    void poll()
    {
        const qint64 now = m_clock.elapsed();
        switch (m_stage) {
        case Stage::Waiting:
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                box && box->text() == m_text && box->isVisible()) {
                m_box = box;
                seen = true;
                next(Stage::Settling);
            } else if (now > 5000) {
                closeByForce();
            }
            return;
        case Stage::Settling: {
            if (!m_box)
                return finish();
            const WId id = m_box->winId();
            const QList<WId> stacking = rootWindows(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
            const QList<WId> focused = rootWindows(QStringLiteral("_NET_ACTIVE_WINDOW"));
            topmost = !stacking.isEmpty() && stacking.constLast() == id;
            active = focused.size() == 1 && focused.constFirst() == id;
            frame = m_box->frameGeometry();
            // The key goes to the window that the program itself sees as active.
            const bool ready = topmost && active && m_box->isActiveWindow();
            if (ready || now - m_stageStart > 3000) {
                QStringList ids;
                for (const WId each : stacking)
                    ids.append(hexId(each));
                desktopState = QStringLiteral("notice %1, stacking bottom to top [%2], active %3")
                                   .arg(hexId(id), ids.join(QStringLiteral(", ")),
                                        focused.isEmpty() ? QStringLiteral("none")
                                                          : hexId(focused.constFirst()));
                run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
                enterPressed = true;
                next(Stage::EnterPressed);
            }
            return;
        }
        case Stage::EnterPressed:
            if (!m_box || !m_box->isVisible())
                finish();
            else if (now - m_stageStart > 3000)
                closeByForce();
            return;
        case Stage::Done:
            return;
        }
    }

    void next(Stage stage)
    {
        m_stage = stage;
        m_stageStart = m_clock.elapsed();
    }

    void closeByForce()
    {
        closedByForce = true;
        if (QWidget *modal = QApplication::activeModalWidget())
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
        finish();
    }

    void finish()
    {
        next(Stage::Done);
        m_poll.stop();
    }

    QString m_text;
    QTimer m_poll;
    QElapsedTimer m_clock;
    Stage m_stage = Stage::Waiting;
    qint64 m_stageStart = 0;
    QPointer<QMessageBox> m_box;
};

} // namespace

class NoticeStackingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
                 "this test needs a real X server: run it on the desktop stage");
        QVERIFY2(!rootWindows(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).isEmpty(),
                 "this test needs a window manager on the display");
    }

    void noticeOpensAboveTheWindowWithTheKeyboard_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("stayOnTop");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("centredOnScreen");

        const QString end = QStringLiteral("End of document reached.");
        const QString noReadme = QStringLiteral("readme.txt not found!");
        QTest::newRow("find's end notice, no owner, window on top")
            << QStringLiteral("find") << true << end << true;
        QTest::newRow("find's end notice, no owner, window not on top")
            << QStringLiteral("find") << false << end << true;
        QTest::newRow("read me notice, owned by the window on top")
            << QStringLiteral("readme") << true << noReadme << false;
    }

    void noticeOpensAboveTheWindowWithTheKeyboard()
    {
        QFETCH(QString, command);
        QFETCH(bool, stayOnTop);
        QFETCH(QString, notice);
        QFETCH(bool, centredOnScreen);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString settings = dir.filePath(QStringLiteral("Quorvel.ini"));
        {
            // A large window over the middle of the screen, where an unowned notice is centred.
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("[Quorvel]\nStay on Top=") + (stayOnTop ? "1" : "0") +
                       "\nLeft=190\nTop=200\nWidth=900\nHeight=600\n");
        }
        const QString previousDirectory = QDir::currentPath();
        QDir::setCurrent(dir.path()); // no readme.txt here

        QtDialogs dialogs;
        auto form = std::make_unique<TForm1>(settings.toStdString(), dialogs);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(form->stayOnTop(), stayOnTop);

        NoticeWatcher watcher(notice);
        if (command == QStringLiteral("find")) {
            form->action(Command::Find)->trigger();
            FindDialog *find = form->findDialog();
            QVERIFY(QTest::qWaitForWindowExposed(find));
            find->setText(QStringLiteral("qqzxv"));
            find->findChild<QPushButton *>(QStringLiteral("findNextButton"))->click();
        } else {
            form->action(Command::ReadMe)->trigger();
        }
        QDir::setCurrent(previousDirectory);

        QVERIFY2(watcher.seen, "the notice never showed");
        QVERIFY2(watcher.topmost, qPrintable(watcher.desktopState));
        QVERIFY2(watcher.active, qPrintable(watcher.desktopState));
        // The command waits in the notice until it closes, so it is closed by now.
        QVERIFY2(watcher.enterPressed && !watcher.closedByForce, "Enter did not close the notice");
        if (centredOnScreen) {
            const QPoint centre = form->screen()->availableGeometry().center();
            const QPoint offset = watcher.frame.center() - centre;
            QVERIFY2(offset.manhattanLength() <= 40,
                     qPrintable(QStringLiteral("notice centred at %1,%2, screen centre %3,%4")
                                    .arg(watcher.frame.center().x())
                                    .arg(watcher.frame.center().y())
                                    .arg(centre.x())
                                    .arg(centre.y())));
        }
        form->close();
    }
};

QTEST_MAIN(NoticeStackingTest)
#include "NoticeStackingTest.moc"

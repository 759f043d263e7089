// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which window system the reader asks Qt for: X11 through XWayland on a Wayland session with an X
// server at hand that answers, and whatever the user named in every case; and how an X display is
// asked whether it answers, against sockets made here.
#include "SessionPlatform.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <map>

using namespace quorvel;

using Variables = std::map<std::string, std::string>;
// QTest keeps a data column's values in QVariant, which takes a type of one's own only once it is
// declared as a metatype. The alias also gives the macro a name without the comma of the map's
// template arguments.
Q_DECLARE_METATYPE(Variables)

namespace {

// The display of an X server that is gone, as a DISPLAY left behind names it.
const std::string goneDisplay = ":57";

// A Unix socket bound to a path, or to an abstract name (the path with a leading zero byte),
// listening or not. Closed with the object; a path's file stays, as a crashed server leaves it.
class BoundSocket
{
public:
    BoundSocket(const std::string &path, bool abstract, bool listening)
        : m_socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        m_ready = m_socket >= 0 &&
                  ::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), length) == 0 &&
                  (!listening || ::listen(m_socket, 4) == 0);
    }
    ~BoundSocket()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    BoundSocket(const BoundSocket &) = delete;
    BoundSocket &operator=(const BoundSocket &) = delete;
    bool ready() const { return m_ready; }

private:
    int m_socket;
    bool m_ready = false;
};

} // namespace

class SessionPlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void x11IsPreferredOnlyWhereItKeepsThePlace_data()
    {
        QTest::addColumn<Variables>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("x11");
        const Variables wayland{
            {"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};
        QTest::newRow("a Wayland session with XWayland") << wayland << QStringList() << true;
        QTest::newRow("a Wayland display named, session type unknown")
            << Variables{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}} << QStringList()
            << true;
        QTest::newRow("a Wayland session type, no display variable of its own")
            << Variables{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}} << QStringList()
            << true;
        Variables chosen = wayland;
        chosen["QT_QPA_PLATFORM"] = "wayland";
        QTest::newRow("the user set QT_QPA_PLATFORM") << chosen << QStringList() << false;
        Variables emptyChoice = wayland;
        emptyChoice["QT_QPA_PLATFORM"] = "";
        QTest::newRow("an empty QT_QPA_PLATFORM names nothing")
            << emptyChoice << QStringList() << true;
        QTest::newRow("the user gave -platform")
            << wayland << QStringList{"-platform", "wayland"} << false;
        QTest::newRow("the user gave --platform")
            << wayland << QStringList{"--platform", "wayland"} << false;
        QTest::newRow("other arguments") << wayland << QStringList{"-style", "fusion"} << true;
        QTest::newRow("a Wayland session without an X server")
            << Variables{{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}
            << QStringList() << false;
        QTest::newRow("an empty DISPLAY is no X server")
            << Variables{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}} << QStringList()
            << false;
        QTest::newRow("an X11 session")
            << Variables{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}} << QStringList() << false;
        QTest::newRow("nothing set") << Variables() << QStringList() << false;
        Variables gone = wayland;
        gone["DISPLAY"] = goneDisplay;
        QTest::newRow("a Wayland session whose X server is gone") << gone << QStringList() << false;
    }

    void x11IsPreferredOnlyWhereItKeepsThePlace()
    {
        QFETCH(Variables, environment);
        QFETCH(QStringList, arguments);
        QFETCH(bool, x11);
        const auto lookup = [&](const char *name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            return found == environment.end() ? std::nullopt
                                              : std::optional<std::string>(found->second);
        };
        const auto answers = [](const std::string &display) { return display != goneDisplay; };
        QCOMPARE(preferX11(lookup, arguments, answers), x11);
    }

    // Displays 5 and 8 have a server listening, on a socket file and on an abstract socket only;
    // display 6 left its socket file behind with nothing listening; display 7 has nothing.
    void displayAnswersOnlyWithAServerListening_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("answers");
        QTest::newRow("a server listening on its socket file") << QStringLiteral(":5") << true;
        QTest::newRow("a screen of that server") << QStringLiteral(":5.0") << true;
        QTest::newRow("the same named with the unix host") << QStringLiteral("unix:5") << true;
        QTest::newRow("a server on the abstract socket only") << QStringLiteral(":8") << true;
        QTest::newRow("a socket file left behind by a server that is gone")
            << QStringLiteral(":6") << false;
        QTest::newRow("no socket at all") << QStringLiteral(":7") << false;
        QTest::newRow("a display on another host is not asked")
            << QStringLiteral("elsewhere.example:0") << true;
        QTest::newRow("no display number") << QStringLiteral(":") << false;
        QTest::newRow("a display number that is no number") << QStringLiteral(":x5") << false;
        QTest::newRow("no colon") << QStringLiteral("5") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void displayAnswersOnlyWithAServerListening()
    {
        QFETCH(QString, display);
        QFETCH(bool, answers);
        // A socket's path must be short (108 bytes at most), whatever TMPDIR a builder sets.
        const QTemporaryDir folder(QStringLiteral("/tmp/quorvel-XXXXXX"));
        QVERIFY(folder.isValid());
        const std::string sockets = folder.path().toStdString();
        const BoundSocket listening(sockets + "/X5", false, true);
        const BoundSocket abstractOnly(sockets + "/X8", true, true);
        {
            const BoundSocket leftBehind(sockets + "/X6", false, false);
            QVERIFY(leftBehind.ready());
        }
        QVERIFY(listening.ready());
        QVERIFY(abstractOnly.ready());
        QCOMPARE(x11DisplayAnswers(display.toStdString(), sockets), answers);
    }
};

// The guiless main creates a QCoreApplication, which loads no platform plugin, so the test needs
// no display.
QTEST_GUILESS_MAIN(SessionPlatformTest)
#include "SessionPlatformTest.moc"

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which window system the reader asks Qt for: X11 through XWayland on a Wayland session with an X
// server at hand, and whatever the user named in every case.
#include "SessionPlatform.h"

#include <QTest>

#include <map>

using namespace quorvel;

using Variables = std::map<std::string, std::string>;
// QTest keeps a data column's values in QVariant, which takes a type of one's own only once it is
// declared as a metatype. The alias also gives the macro a name without the comma of the map's
// template arguments.
Q_DECLARE_METATYPE(Variables)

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
        // A copy of the row that prefers X11, changed in one variable, so the false result can
        // come only from the user's choice.
        Variables chosen = wayland;
        chosen["QT_QPA_PLATFORM"] = "wayland";
        QTest::newRow("the user set QT_QPA_PLATFORM") << chosen << QStringList() << false;
        // Set but empty differs from unset in the lookup below, yet it must give the same result
        // as the plain Wayland row.
        Variables emptyChoice = wayland;
        emptyChoice["QT_QPA_PLATFORM"] = "";
        QTest::newRow("an empty QT_QPA_PLATFORM names nothing")
            << emptyChoice << QStringList() << true;
        QTest::newRow("the user gave -platform")
            << wayland << QStringList{"-platform", "wayland"} << false;
        // Qt takes its options with one dash or two, so both spellings count as the user's choice.
        QTest::newRow("the user gave --platform")
            << wayland << QStringList{"--platform", "wayland"} << false;
        QTest::newRow("other arguments") << wayland << QStringList{"-style", "fusion"} << true;
        QTest::newRow("a Wayland session without an X server")
            << Variables{{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}
            << QStringList() << false;
        QTest::newRow("an empty DISPLAY is no X server")
            << Variables{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}} << QStringList()
            << false;
        // DISPLAY is set here too, so an X server alone is not enough: the session must also show
        // signs of Wayland.
        QTest::newRow("an X11 session")
            << Variables{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}} << QStringList() << false;
        QTest::newRow("nothing set") << Variables() << QStringList() << false;
    }

    void x11IsPreferredOnlyWhereItKeepsThePlace()
    {
        QFETCH(Variables, environment);
        QFETCH(QStringList, arguments);
        QFETCH(bool, x11);
        // Stands in for the process environment, so no row depends on the session the test runs
        // in. An absent name gives nullopt and an empty value gives an empty string; the rows with
        // an empty QT_QPA_PLATFORM or DISPLAY need that difference.
        const auto lookup = [&](const char *name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            return found == environment.end() ? std::nullopt
                                              : std::optional<std::string>(found->second);
        };
        QCOMPARE(preferX11(lookup, arguments), x11);
    }
};

// The guiless main creates a QCoreApplication, which loads no platform plugin, so the test needs
// no display.
QTEST_GUILESS_MAIN(SessionPlatformTest)
#include "SessionPlatformTest.moc"

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A program that takes the ending signals as the reader does, with an ending that hangs as a save
// to a stalled disk hangs: it says "ending" and waits for a line on its standard input before it
// says "ended". Given "stuck", its event loop also waits for a line before it first runs, as a
// reader busy with something else never looks. It says "ready" once it has the signals.
// Usage: SessionEndProbe [stuck]
#include "SessionEnd.h"

#include <QCoreApplication>

#include <cstdio>
#include <string_view>

namespace {

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

void waitForALine()
{
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool stuck = argc > 1 && std::string_view(argv[1]) == "stuck";
    const quorvel::SessionEnd sessionEnd([] {
        say("ending");
        waitForALine();
        say("ended");
    });
    say("ready");
    if (stuck)
        waitForALine();
    return QCoreApplication::exec();
}

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a desktop tool (xprop, setxkbmap, ...) prints, for tests that ask the desktop itself.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quorvel::testing_support {

// The standard output of a program that ran and succeeded within ten seconds, else nothing.
inline QString programOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace quorvel::testing_support

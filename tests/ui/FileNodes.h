// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the window tests for names that are not plain files: a pipe, a link, a folder, and
// the identity that shows a name was left untouched. No test aims a save at a real device.
#pragma once

#include "../common/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <utility>

namespace quorvel::testing_support {

// Puts a node of the named kind at path: "pipe", "link to a pipe" (the pipe lies in a folder
// "elsewhere" beside it), "folder" (holding one file). Returns false when it could not.
inline bool makeNode(const QString &kind, const QString &path)
{
    const QString elsewhere = QFileInfo(path).absolutePath() + QStringLiteral("/elsewhere");
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("link to a pipe")) {
        return QDir().mkpath(elsewhere) &&
               ::mkfifo(QFile::encodeName(elsewhere + QStringLiteral("/pipe")).constData(), 0600) ==
                   0 &&
               QFile::link(elsewhere + QStringLiteral("/pipe"), path);
    }
    if (kind == QLatin1String("folder")) {
        QFile inside(path + QStringLiteral("/inside"));
        return QDir().mkpath(path) && inside.open(QIODevice::WriteOnly) && inside.write("x") == 1;
    }
    return false;
}

// The kind and inode at a name, and those of what it finally leads to.
inline std::pair<std::pair<mode_t, ino_t>, std::pair<mode_t, ino_t>> identityOf(const QString &path)
{
    struct stat own = {};
    struct stat final = {};
    const QByteArray name = QFile::encodeName(path);
    ::lstat(name.constData(), &own);
    ::stat(name.constData(), &final);
    return {{own.st_mode & S_IFMT, own.st_ino}, {final.st_mode & S_IFMT, final.st_ino}};
}

} // namespace quorvel::testing_support

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up floor: the least a Qt program does to show one line of text in a read-only
// rich-text widget, with the same first-paint probe as the reader.
#include "FirstPaintProbe.h"

#include <QApplication>
#include <QTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextEdit edit;
    edit.setReadOnly(true);
    edit.setPlainText(QStringLiteral("Vashendral"));
    edit.resize(200, 200);
    quorvel::reportFirstPaint(edit.viewport());
    edit.show();
    return QApplication::exec();
}

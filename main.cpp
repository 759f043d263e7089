// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the reader: the application, the main window with its settings, the message loop.
#include "Dialogs.h"
#include "FirstPaintProbe.h"
#include "Pictures.h"
#include "SessionEnd.h"
#include "SessionPlatform.h"
#include "Settings.h"
#include "Unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextEdit>

#include <exception>

int main(int argc, char *argv[])
{
    quorvel::StartArguments arguments(argc, argv);
    QApplication app(arguments.count(), arguments.values());
    QApplication::setStyle(quorvel::newProgramStyle());
    QApplication::setWindowIcon(quorvel::programIcon());
    try {
        const std::string settingsPath =
            quorvel::settingsFilePath(QCoreApplication::applicationDirPath().toStdString());
        quorvel::QtDialogs dialogs;
        quorvel::TForm1 form(settingsPath, dialogs);
        // A logout or a service manager ends the reader as its close box does, but for a failed
        // save, which goes to standard error, where the journal keeps it.
        const quorvel::SessionEnd sessionEnd([&form] { form.endSession(); });
        quorvel::reportFirstPaint(form.mainDisplay()->viewport());
        form.show();
        const int status = QApplication::exec();
        // Whoever started the reader learns from the status that its settings were not saved.
        return form.settingsSaveFailed() ? 1 : status;
    } catch (const std::exception &error) {
        // The reader sees why; whoever started the program learns from the status that it failed.
        QMessageBox::critical(nullptr, quorvel::TForm1::applicationTitle(),
                              QString::fromStdString(error.what()));
        return 1;
    }
}

// Starts the reader: the application, the main window with its settings, the message loop.
#include "Dialogs.h"
#include "FirstPaintProbe.h"
#include "Settings.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTextEdit>

#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvel.svg")));
    try {
        const std::string settingsPath =
            quorvel::settingsFilePath(QCoreApplication::applicationDirPath().toStdString());
        quorvel::QtDialogs dialogs;
        quorvel::TForm1 form(settingsPath, dialogs);
        quorvel::reportFirstPaint(form.mainDisplay()->viewport());
        form.show();
        QApplication::exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, quorvel::TForm1::applicationTitle(),
                              QString::fromStdString(error.what()));
    }
    return 0;
}

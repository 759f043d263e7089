// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's window and a bare text widget side by side, for measuring the one against the
// other in the same process. What is measured is left to each benchmark.
#pragma once

#include "Dialogs.h"
#include "Unit1.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextEdit>

#include <memory>
#include <string>

namespace quorvel::bench {

// Dialogs that ask nobody: every question is cancelled, except the text asked for, which gets the
// answer given.
class QuietDialogs final : public Dialogs
{
public:
    std::optional<QString> askText(QWidget *, const QString &, const QString &,
                                   const QString &) override
    {
        return textAnswer;
    }
    void message(QWidget *, const QString &, const QString &) override {}
    std::optional<QString> saveFileName(QWidget *) override { return std::nullopt; }
    std::optional<QColor> chooseColor(QWidget *, const QString &, const QColor &) override
    {
        return std::nullopt;
    }
    std::optional<FontChoice> chooseFont(QWidget *, const FontChoice &, const QColor &) override
    {
        return std::nullopt;
    }
    std::optional<QString> setUpPrinter(QWidget *, QPrinter &) override { return std::nullopt; }
    void showModal(QWidget *) override {}
    bool open(const QUrl &) override { return true; }

    std::optional<QString> textAnswer;
};

// The reader's window over a settings file of its own, and the floor: a bare read-only text
// widget of the same size and font, each shown as its own window.
struct Windows
{
    static constexpr QSize size{800, 600};

    Windows()
    {
        form = std::make_unique<TForm1>(
            settingsDir.filePath(QStringLiteral("Quorvel.ini")).toStdString(), dialogs);
        form->resize(size);
        form->show();
        floor.setReadOnly(true);
        floor.setFont(form->mainDisplay()->font());
        floor.resize(form->mainDisplay()->size());
        floor.show();
        QApplication::processEvents();
    }

    // Lets the event loop do what it does after a command: lay out and paint.
    static void settle() { QApplication::processEvents(); }

    QTemporaryDir settingsDir;
    QuietDialogs dialogs;
    std::unique_ptr<TForm1> form;
    QTextEdit floor;
};

// The whole book as the reader shows it, one line per paragraph.
inline QString wholeBookText(TForm1 &form)
{
    form.reader().showWholeBook();
    QString text;
    for (const std::string &line : form.display().lines()) {
        text += QString::fromStdString(line);
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace quorvel::bench

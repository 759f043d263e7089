// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs answered by the test: each question is recorded and answered from a queue.
#pragma once

#include "Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

namespace quorvel::testing_support {

class ScriptedDialogs final : public Dialogs
{
public:
    struct Message
    {
        QWidget *parent;
        QString caption;
        QString text;
    };

    std::optional<QString> askText(QWidget *, const QString &caption, const QString &prompt,
                                   const QString &initial) override
    {
        questions.append(caption + QLatin1Char('|') + prompt + QLatin1Char('|') + initial);
        if (onAskText)
            onAskText();
        if (textAnswers.empty() || !textAnswers.front()) {
            if (!textAnswers.empty())
                textAnswers.pop_front();
            return std::nullopt;
        }
        const QString answer = *textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }

    void message(QWidget *parent, const QString &caption, const QString &text) override
    {
        messages.push_back({parent, caption, text});
    }

    std::optional<QString> saveFileName(QWidget *) override
    {
        ++saveDialogs;
        return saveAnswer;
    }

    std::optional<QColor> chooseColor(QWidget *, const QString &title,
                                      const QColor &initial) override
    {
        colorTitles.append(title);
        colorPresets.push_back(initial);
        if (onChooseColor)
            onChooseColor();
        return colorAnswer;
    }

    std::optional<FontChoice> chooseFont(QWidget *parent, const FontChoice &initial,
                                         const QColor &background) override
    {
        fontPresets.push_back(initial);
        fontBackgrounds.push_back(background);
        if (answerFont)
            return answerFont(parent, initial, background);
        return fontAnswer;
    }

    std::optional<QString> setUpPrinter(QWidget *parent, QPrinter &printer) override
    {
        ++printDialogs;
        printerTargetsOffered.append(printer.outputFileName());
        if (answerPrinter)
            return answerPrinter(parent, printer);
        if (printOnPrinter) {
            // As the print dialog does: its list offers the default printer first. The printer
            // keeps the printer it had when the name names no queue, as the real one does.
            const QString name =
                printOnPrinter->isEmpty() ? QPrinterInfo::defaultPrinterName() : *printOnPrinter;
            printer.setOutputFileName(QString());
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(name);
            return name;
        }
        if (printToFile.isEmpty())
            return std::nullopt;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile);
        return QString();
    }

    void showModal(QWidget *dialog) override
    {
        modalShown.push_back(dialog);
        if (onShowModal)
            onShowModal(dialog);
    }

    bool open(const QUrl &url) override
    {
        opened.push_back(url);
        return desktopOpens;
    }

    std::deque<std::optional<QString>> textAnswers;
    // Called while a question is open, before it is answered.
    std::function<void()> onAskText;
    QStringList questions;
    std::vector<Message> messages;
    int saveDialogs = 0;
    std::optional<QString> saveAnswer;
    QStringList colorTitles;
    std::vector<QColor> colorPresets;
    std::optional<QColor> colorAnswer;
    std::function<void()> onChooseColor;
    std::vector<FontChoice> fontPresets;
    std::vector<QColor> fontBackgrounds;
    std::optional<FontChoice> fontAnswer;
    // When set, answers in place of fontAnswer, for instance through the real font dialog.
    std::function<std::optional<FontChoice>(QWidget *, const FontChoice &, const QColor &)>
        answerFont;
    int printDialogs = 0;
    QString printToFile;
    // The output file of the printer each print dialog was handed, in order.
    QStringList printerTargetsOffered;
    // When set, the print dialog is answered with this printer in place of printToFile; an empty
    // name chooses the default printer.
    std::optional<QString> printOnPrinter;
    // When set, answers in place of both, for instance through the real print dialog.
    std::function<std::optional<QString>(QWidget *, QPrinter &)> answerPrinter;
    std::vector<QWidget *> modalShown;
    std::function<void(QWidget *)> onShowModal;
    std::vector<QUrl> opened;
    // Whether the desktop has a program to open what it is handed.
    bool desktopOpens = true;
};

// Answers the real print dialog as a reader does, once it is on show with its list of printers:
// the answer is handed the dialog and the list, and accepts or rejects the dialog itself. Lives
// for as long as the print it watches.
class PrintDialogReader
{
public:
    using Answer = std::function<void(QDialog &, QComboBox &)>;

    explicit PrintDialogReader(Answer answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            auto *list =
                dialog ? dialog->findChild<QComboBox *>(QStringLiteral("printers")) : nullptr;
            if (!list)
                return;
            m_timer.stop();
            m_answer(*dialog, *list);
        });
        m_timer.start();
    }

private:
    Answer m_answer;
    QTimer m_timer;
};

} // namespace quorvel::testing_support

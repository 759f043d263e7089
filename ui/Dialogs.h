// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every question the window asks through a standard dialog, behind one seam so tests can answer.
// What the answers mean is the window's business.
#pragma once

#include "FontChoice.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <optional>

class QPrinter;
class QWidget;

namespace quorvel {

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual std::optional<QString> askText(QWidget *parent, const QString &caption,
                                           const QString &prompt, const QString &initial) = 0;
    // A notice with one OK button. A null parent gives a notice with no owner window.
    virtual void message(QWidget *parent, const QString &caption, const QString &text) = 0;
    // The file to save to; asks before replacing a file that exists.
    virtual std::optional<QString> saveFileName(QWidget *parent) = 0;
    // title: what the colour is for, as the user should read it.
    virtual std::optional<QColor> chooseColor(QWidget *parent, const QString &title,
                                              const QColor &initial) = 0;
    // background: the colour the text stands on, for the dialog's sample.
    virtual std::optional<FontChoice> chooseFont(QWidget *parent, const FontChoice &initial,
                                                 const QColor &background) = 0;
    // Asks where and how to print and sets the printer up for the answer. Returns the name of
    // the printer the user chose (empty for a file), nothing on cancel: the name picked, never
    // the printer's own, since a name that names no queue (any more) leaves the printer as it
    // was, and only the caller can then tell that it is not the one.
    virtual std::optional<QString> setUpPrinter(QWidget *parent, QPrinter &printer) = 0;
    virtual void showModal(QWidget *dialog) = 0;
    // Hands a file or web address to the desktop's default handler; false when the desktop has
    // none to hand it to.
    virtual bool open(const QUrl &url) = 0;
};

// The real dialogs.
class QtDialogs final : public Dialogs
{
public:
    std::optional<QString> askText(QWidget *parent, const QString &caption, const QString &prompt,
                                   const QString &initial) override;
    void message(QWidget *parent, const QString &caption, const QString &text) override;
    std::optional<QString> saveFileName(QWidget *parent) override;
    std::optional<QColor> chooseColor(QWidget *parent, const QString &title,
                                      const QColor &initial) override;
    std::optional<FontChoice> chooseFont(QWidget *parent, const FontChoice &initial,
                                         const QColor &background) override;
    std::optional<QString> setUpPrinter(QWidget *parent, QPrinter &printer) override;
    void showModal(QWidget *dialog) override;
    bool open(const QUrl &url) override;
};

} // namespace quorvel

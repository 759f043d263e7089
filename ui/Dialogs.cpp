// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

#include "FontDialog.h"
#include "TitleBar.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace quorvel {

std::optional<QString> QtDialogs::askText(QWidget *parent, const QString &caption,
                                          const QString &prompt, const QString &initial)
{
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    // Its own content would make the box narrower than its caption beside a title bar's buttons,
    // and the window manager would cut the caption short. The box's layout sets the box's own
    // least size from its content's, so the width is asked of the content, which the box makes
    // when first asked for its size.
    dialog.minimumSizeHint();
    if (QLayout *layout = dialog.layout()) {
        const QMargins margins = layout->contentsMargins();
        if (auto *answer = dialog.findChild<QLineEdit *>())
            answer->setMinimumWidth(widthForWholeTitle(caption) - margins.left() - margins.right());
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

namespace {

bool aWindowStaysOnTop()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        return window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

} // namespace

void QtDialogs::message(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    // A notice with no owner belongs to no window, so the desktop would open it below a window
    // that stays on top: out of sight, holding the keyboard, and the reader looks frozen. It
    // stays on top itself while one of ours does.
    if (!parent && aWindowStaysOnTop())
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

std::optional<QString> QtDialogs::saveFileName(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QObject::tr("Text file (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Qt's own dialog adds the default extension before it asks about replacing a file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtDialogs::chooseColor(QWidget *parent, const QString &title,
                                             const QColor &initial)
{
    QColorDialog dialog(initial, parent);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<FontChoice> QtDialogs::chooseFont(QWidget *parent, const FontChoice &initial,
                                                const QColor &background)
{
    FontDialog dialog(initial, background, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

std::optional<QString> QtDialogs::setUpPrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog hands the printer the name picked in its list, and the printer keeps the one it
    // had when that name no longer names a queue (a printer removed while the dialog was open):
    // what the printer holds then says nothing of the reader's choice. The list does; its last
    // entry is the PDF file.
    if (const auto *list = dialog.findChild<QComboBox *>(QStringLiteral("printers"))) {
        if (list->currentIndex() == list->count() - 1)
            return QString();
        return list->currentText();
    }
    return printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
}

void QtDialogs::showModal(QWidget *dialog)
{
    if (auto *modal = qobject_cast<QDialog *>(dialog))
        modal->exec();
}

bool QtDialogs::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace quorvel

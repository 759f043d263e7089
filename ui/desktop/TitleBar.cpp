// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleBar.h"

#include <QApplication>
#include <QFontMetrics>

namespace quorvel {

namespace {

// The window's icon and four buttons beside the title, and the margins of two more.
constexpr int buttonsBesideTitle = 5;
constexpr int buttonsOfMargin = 2;

} // namespace

QFont titleBarFont()
{
    return QApplication::font("QMdiSubWindowTitleBar");
}

int widthForWholeTitle(const QString &title, const QFont &titleFont)
{
    QFont bold(titleFont);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int button = metrics.height() * 2;
    return metrics.horizontalAdvance(title) + (buttonsBesideTitle + buttonsOfMargin) * button;
}

int widthForWholeTitle(const QString &title)
{
    return widthForWholeTitle(title, titleBarFont());
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the font dialog answers: a font with its effects, and the text's colour.
// How it is asked for and applied is the dialogs' and the window's business.
#pragma once

#include <QColor>
#include <QFont>

namespace quorvel {

struct FontChoice
{
    QFont font;
    QColor color;
};

} // namespace quorvel

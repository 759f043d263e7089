// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the reader's colour values into Qt colours and back; system colours follow the palette.
// Which palette is current is the application's business.
#pragma once

#include "Color.h"

#include <QColor>
#include <QPalette>

namespace quorvel {

// A plain colour as it is; a system colour as the palette's matching role.
QColor toQColor(Color color, const QPalette &palette);
// Always a plain colour: what the reader picked in a dialog.
Color fromQColor(const QColor &color);

} // namespace quorvel

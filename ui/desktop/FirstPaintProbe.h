// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// On request, prints the moment a widget is first painted, to time a start to its first picture.
// Reading the report, and the process's memory, is left to whoever started the process.
#pragma once

class QObject;

namespace quorvel {

// The variable that asks for the report; without it the probe does nothing.
inline constexpr const char *firstPaintProbeVariable = "QUORVEL_FIRST_PAINT_PROBE";

// Once the watched object has handled its first paint event, writes one line
// "first-paint <nanoseconds on the monotonic clock>" to standard output.
void reportFirstPaint(QObject *watched);

} // namespace quorvel

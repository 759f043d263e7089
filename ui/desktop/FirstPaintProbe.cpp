// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstPaintProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace quorvel {

namespace {

class FirstPaintReporter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        // The paint is handed on before the report, so the time given is when it is done.
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL +
                                              static_cast<long long>(now.tv_nsec));
        std::fflush(stdout);
        deleteLater();
        return true;
    }
};

} // namespace

void reportFirstPaint(QObject *watched)
{
    if (!std::getenv(firstPaintProbeVariable))
        return;
    watched->installEventFilter(new FirstPaintReporter(watched));
}

} // namespace quorvel

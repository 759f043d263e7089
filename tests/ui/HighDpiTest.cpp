// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen of twice the usual pixel density: tool-bar icons drawn from their
// drawings at the screen's density, not a small picture blown up, and the About picture likewise.
// Runs with QT_SCALE_FACTOR=2.
#include "WindowFixture.h"

#include "Unit1.h"
#include "Unit2.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace quorvel;

namespace {

// Neighbouring pixels that differ by more than a blurred edge ever does: a picture drawn at the
// screen's density has many; the same picture drawn small and stretched has few.
int sharpEdges(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const auto differ = [](QRgb a, QRgb b) {
        const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        return d >= 96;
    };
    int edges = 0;
    for (int y = 0; y + 1 < image.height(); ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            const QRgb here = image.pixel(x, y);
            edges += differ(here, image.pixel(x + 1, y)) + differ(here, image.pixel(x, y + 1));
        }
    }
    return edges;
}

// The button as drawn on a screen of the usual density, then stretched to twice its size.
QImage stretchedFromSingleDensity(QWidget *button)
{
    QImage single(button->size(), QImage::Format_ARGB32_Premultiplied);
    single.setDevicePixelRatio(1.0);
    single.fill(button->palette().color(QPalette::Button));
    button->render(&single);
    return single.scaled(button->size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRect iconArea(QWidget *button, QSize iconSize, qreal ratio)
{
    const QRect logical(QPoint((button->width() - iconSize.width()) / 2,
                               (button->height() - iconSize.height()) / 2),
                        iconSize);
    return QRect(logical.topLeft() * ratio, logical.size() * ratio);
}

} // namespace

class HighDpiTest : public quorvel::testing_support::WindowFixture
{
    Q_OBJECT

private slots:
    void init() { setUpFixture(); }
    void cleanup() { tearDownFixture(); }

    void toolBarIconsAreDrawnAtTheScreensDensity_data()
    {
        QTest::addColumn<QString>("button");
        for (const char *name : {"Prev", "Next", "Select", "Random", "Flash"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }

    void toolBarIconsAreDrawnAtTheScreensDensity()
    {
        QFETCH(QString, button);
        open();
        QCOMPARE(m_form->devicePixelRatioF(), 2.0);
        QToolButton *found = nullptr;
        for (QAction *action : m_form->toolBar()->actions()) {
            if (action->iconText() == button)
                found = qobject_cast<QToolButton *>(m_form->toolBar()->widgetForAction(action));
        }
        QVERIFY(found);
        const QSize iconSize = m_form->toolBar()->iconSize();

        const QImage drawn = found->grab().toImage();
        QCOMPARE(drawn.size(), found->size() * 2);
        const QRect area = iconArea(found, iconSize, 2.0);
        const int sharp = sharpEdges(drawn.copy(area));
        const int stretched = sharpEdges(stretchedFromSingleDensity(found).copy(area));
        qInfo("%s: %d sharp edges at twice the density, %d stretched from the usual density",
              qPrintable(button), sharp, stretched);
        QVERIFY2(sharp >= 2 * stretched + 8,
                 qPrintable(QStringLiteral("%1 sharp edges against %2").arg(sharp).arg(stretched)));
    }

    void aboutPictureIsDrawnAtTheScreensDensity()
    {
        open();
        const QPixmap picture = m_form->aboutBox()->picture()->pixmap();
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(picture.size(), m_form->aboutBox()->picture()->size() * 2);
    }
};

QTEST_MAIN(HighDpiTest)
#include "HighDpiTest.moc"

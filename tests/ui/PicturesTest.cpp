// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The icons and the About picture compiled into the program: each at every size and density the
// window asks for, read from a picture drawn for that size rather than stretched from another.
#include "Pictures.h"
#include "Commands.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <memory>
#include <vector>

using namespace quorvel;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Pixels that are not wholly transparent: a picture that was found and drawn has many.
int paintedPixels(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    return painted;
}

// Where `ours` draws differently from `qts` at any size a widget may ask for, square or not, at
// either density, in any mode; empty when it never does.
QString firstDifference(const QIcon &ours, const QIcon &qts)
{
    for (int width = 4; width <= 64; ++width) {
        for (const int height : {width * 5 / 8, width}) {
            for (const qreal ratio : {1.0, 2.0}) {
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                    const QSize size(width, height);
                    const QImage want = qts.pixmap(size, ratio, mode).toImage();
                    const QImage got = ours.pixmap(size, ratio, mode).toImage();
                    if (got.convertToFormat(want.format()) != want) {
                        return QStringLiteral("%1x%2 at %3 in mode %4: %5x%6 against %7x%8")
                            .arg(width)
                            .arg(height)
                            .arg(ratio)
                            .arg(mode)
                            .arg(got.width())
                            .arg(got.height())
                            .arg(want.width())
                            .arg(want.height());
                    }
                }
            }
        }
    }
    return {};
}

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void iconsHoldEverySize_data()
    {
        QTest::addColumn<QIcon>("icon");
        QTest::addColumn<std::vector<int>>("sides");
        const std::vector<int> commandSides(commandImageSizes.begin(), commandImageSizes.end());
        for (int index = 0; index < imageCount; ++index)
            QTest::newRow(imagePath(index)) << commandImage(index) << commandSides;
        QTest::newRow("window icon")
            << programIcon() << std::vector<int>(programIconSizes.begin(), programIconSizes.end());
    }

    void iconsHoldEverySize()
    {
        QFETCH(QIcon, icon);
        QFETCH(std::vector<int>, sides);
        QList<QSize> expected;
        for (const int side : sides)
            expected.append(QSize(side, side));
        QCOMPARE(icon.availableSizes(), expected);
        for (const int side : sides) {
            // Each size comes from its own file, so none is a neighbour's picture scaled.
            const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
            QCOMPARE(pixmap.size(), QSize(side, side));
            const int painted = paintedPixels(pixmap.toImage());
            QVERIFY2(painted >= side * side / 8,
                     qPrintable(QStringLiteral("%1 pixels painted at %2").arg(painted).arg(side)));
        }
    }

    // The command images are read the program's own way, but draw as an icon of Qt's own made of
    // the same files would.
    void commandImagesDrawAsQtsOwnWould_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < imageCount; ++index)
            QTest::newRow(imagePath(index)) << index;
    }

    void commandImagesDrawAsQtsOwnWould()
    {
        QFETCH(int, index);
        QIcon qts;
        for (const int side : commandImageSizes) {
            qts.addFile(
                QStringLiteral("%1-%2.png").arg(QString::fromUtf8(imagePath(index))).arg(side),
                QSize(side, side));
        }
        const QString difference = firstDifference(commandImage(index), qts);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void extensionArrowsAreQtsOwn_data()
    {
        QTest::addColumn<QStyle::StandardPixmap>("arrow");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("horizontal")
            << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::LeftToRight;
        QTest::newRow("horizontal, right to left")
            << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::RightToLeft;
        QTest::newRow("vertical") << QStyle::SP_ToolBarVerticalExtensionButton << Qt::LeftToRight;
    }

    // The program's style draws the arrow of a full bar's extension button from the same pictures
    // as the platform's style.
    void extensionArrowsAreQtsOwn()
    {
        QFETCH(QStyle::StandardPixmap, arrow);
        QFETCH(Qt::LayoutDirection, direction);
        const std::unique_ptr<QStyle> ours(newProgramStyle());
        const std::unique_ptr<QStyle> platform(
            QStyleFactory::create(QApplication::style()->name()));
        QVERIFY(platform);
        QStyleOption option;
        option.direction = direction;
        const QIcon expected = platform->standardIcon(arrow, &option);
        const QIcon actual = ours->standardIcon(arrow, &option);
        QVERIFY(!expected.availableSizes().isEmpty());
        QCOMPARE(actual.availableSizes(), expected.availableSizes());
        const QString difference = firstDifference(actual, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void aboutPictureFitsTheScreensDensity_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("usual density") << 1.0;
        QTest::newRow("a quarter more") << 1.25;
        QTest::newRow("half as dense again") << 1.5;
        QTest::newRow("twice as dense") << 2.0;
        QTest::newRow("three times as dense") << 3.0;
        QTest::newRow("denser than any drawing") << 4.0;
    }

    void aboutPictureFitsTheScreensDensity()
    {
        QFETCH(qreal, ratio);
        const QPixmap picture = aboutPicture(ratio);
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE(picture.size(), aboutPictureSize * ratio);
        const int area = picture.width() * picture.height();
        QVERIFY(paintedPixels(picture.toImage()) >= area / 4);
    }
};

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"

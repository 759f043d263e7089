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
        for (const QSize &size : expected.availableSizes()) {
            const QImage want = expected.pixmap(size, 1.0).toImage();
            const QImage got = actual.pixmap(size, 1.0).toImage();
            QCOMPARE(got.convertToFormat(want.format()), want);
        }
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

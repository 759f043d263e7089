// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders one of the program's SVG drawings into PNG files: the sizes the desktop's icon theme
// wants, and the icons and pictures the program compiles in, one for each size and pixel density
// it shows them at, so that the program itself never parses SVG. Used while building.
//
//   quorvel_render_icon DRAWING.svg SIZE OUT.png [SIZE OUT.png]...
//
// SIZE is a square's side in pixels, or WIDTHxHEIGHT; the drawing is stretched to fill it.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QSize parseSize(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() > 2)
        return {};
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts.front().toInt(&widthOk);
    const int height = parts.back().toInt(&heightOk);
    if (!widthOk || !heightOk || width < 1 || width > 1024 || height < 1 || height > 1024)
        return {};
    return {width, height};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s DRAWING.svg SIZE OUT.png [SIZE OUT.png]...\n", argv[0]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    for (int arg = 2; arg + 1 < argc; arg += 2) {
        const QSize size = parseSize(QString::fromLocal8Bit(argv[arg]));
        if (!size.isValid()) {
            std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[arg]);
            return 2;
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        if (!image.save(QString::fromLocal8Bit(argv[arg + 1]), "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[arg + 1]);
            return 1;
        }
    }
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace quorvel {

namespace {

// Reads one of the compiled-in PNG files. Told the format and forbidden to guess it, the reader
// goes straight to Qt's own PNG decoder; left to guess, Qt loads every image-format plugin it has,
// the SVG one with Qt's SVG library among them, to ask each whether it can read the file.
QPixmap readPicture(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// An icon made of the PNG files added to it, one for each size, each read the first time its size
// is drawn. It takes the place of Qt's own file-based icon, which reads every file's format as it
// is added, and with it loads all image-format plugins (see readPicture).
class PictureIconEngine final : public QIconEngine
{
public:
    PictureIconEngine() = default;

    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                 QIcon::State state) override
    {
        // Only the normal pictures are drawn; the other modes are made from them by the style.
        if (mode == QIcon::Normal && state == QIcon::Off && !size.isEmpty())
            m_entries.push_back({size, fileName, {}});
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const Entry &a, const Entry &b) { return area(a.size) < area(b.size); });
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const Entry *entry = bestFor(size);
        if (!entry)
            return {};
        QSize actual = entry->size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        Entry *entry = bestFor(size);
        if (!entry)
            return {};
        if (entry->picture.isNull())
            entry->picture = readPicture(entry->file);
        QPixmap picture = entry->picture;
        const QSize actual = actualSize(size, mode, state);
        if (!picture.isNull() && picture.size() != actual)
            picture = picture.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || picture.isNull() || !qobject_cast<QApplication *>(qApp))
            return picture;
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, picture, &option);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        const QSize logical = (QSizeF(picture.size()) / ratio).toSize();
        painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, logical, rect),
                            picture);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const Entry &entry : m_entries)
                sizes.append(entry.size);
        }
        return sizes;
    }

    bool isNull() override { return m_entries.empty(); }
    QString key() const override { return QStringLiteral("QuorvelPictures"); }
    QIconEngine *clone() const override { return new PictureIconEngine(*this); }

private:
    PictureIconEngine(const PictureIconEngine &) = default;

    struct Entry
    {
        QSize size;
        QString file;
        QPixmap picture;
    };

    static qint64 area(const QSize &size) { return qint64(size.width()) * size.height(); }

    // The smallest picture of at least the area asked for, or else the largest there is: the
    // choice Qt's own icons make, so that a picture of Qt's own looks the same here.
    Entry *bestFor(const QSize &size)
    {
        for (Entry &entry : m_entries) {
            if (area(entry.size) >= area(size))
                return &entry;
        }
        return m_entries.empty() ? nullptr : &m_entries.back();
    }

    std::vector<Entry> m_entries;
};

QIcon iconOfFiles(const std::vector<std::pair<QString, QSize>> &files)
{
    // Filled before the icon takes it: an icon drops an engine that is still empty when files are
    // added through it, and falls back to Qt's own.
    auto *engine = new PictureIconEngine;
    for (const auto &[file, size] : files)
        engine->addFile(file, size, QIcon::Normal, QIcon::Off);
    return QIcon(engine);
}

QIcon iconOfSizes(const QString &stem, std::span<const int> sides)
{
    std::vector<std::pair<QString, QSize>> files;
    for (const int side : sides)
        files.emplace_back(QStringLiteral("%1-%2.png").arg(stem).arg(side), QSize(side, side));
    return iconOfFiles(files);
}

// The platform's own style, with one difference: the arrow of the extension button that a full
// menu bar or tool bar shows is read from Qt's own pictures the way readPicture reads ours. Qt's
// style reads them leaving the format to be guessed, and every menu bar and tool bar asks for that
// arrow as it is made.
class PictureStyle final : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        const bool horizontal = which == SP_ToolBarHorizontalExtensionButton;
        if (!horizontal && which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        const bool rightToLeft =
            option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const QString stem =
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1")
                .arg(QLatin1String(!horizontal   ? "v"
                                   : rightToLeft ? "h-rtl"
                                                 : "h"));
        // Three sizes, each named by its width; the arrow's short side is five eighths of its
        // long one.
        std::vector<std::pair<QString, QSize>> files;
        for (const int longer : {8, 16, 32}) {
            const int shorter = longer * 5 / 8;
            const QSize size = horizontal ? QSize(longer, shorter) : QSize(shorter, longer);
            files.emplace_back(QStringLiteral("%1-%2.png").arg(stem).arg(size.width()), size);
        }
        if (!QFile::exists(files.front().first))
            return QProxyStyle::standardIcon(which, option, widget);
        return iconOfFiles(files);
    }
};

} // namespace

const char *imagePath(int index)
{
    static constexpr std::array<const char *, imageCount> paths = {
        ":/icons/00-previous", ":/icons/01-next",    ":/icons/02-select", ":/icons/03-random",
        ":/icons/04-flash",    ":/icons/05-print",   ":/icons/06-save",   ":/icons/07-copy",
        ":/icons/08-find",     ":/icons/09-weblink", ":/icons/10-online", ":/icons/11-color",
        ":/icons/12-font",     ":/icons/13-comment", ":/icons/14-about",  ":/icons/15-readme"};
    return paths.at(static_cast<std::size_t>(index));
}

QIcon commandImage(int index)
{
    return iconOfSizes(QString::fromUtf8(imagePath(index)), commandImageSizes);
}

QIcon programIcon()
{
    return iconOfSizes(QStringLiteral(":/quorvel"), programIconSizes);
}

QStyle *newProgramStyle()
{
    return new PictureStyle;
}

QPixmap aboutPicture(qreal ratio)
{
    int drawn = aboutPictureRatios.back();
    for (const int candidate : aboutPictureRatios) {
        if (candidate >= ratio) {
            drawn = candidate;
            break;
        }
    }
    const QSize drawnSize = aboutPictureSize * drawn;
    QPixmap picture = readPicture(
        QStringLiteral(":/about-%1x%2.png").arg(drawnSize.width()).arg(drawnSize.height()));
    const QSize wanted = aboutPictureSize * ratio;
    if (picture.size() != wanted)
        picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace quorvel

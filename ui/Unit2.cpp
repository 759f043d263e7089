// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include "Pictures.h"
#include "Version.h"
#include "WindowPlacement.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace quorvel {

namespace {

// Builds a fixed-size modal About dialog whose widgets sit at hand-set pixel rectangles on one
// white panel. The constructor does all the layout, with this helper making each line of text. Two
// ways lead out through OKButtonClick: the button's clicked signal, and a mouse release on the
// picture, which the dialog catches by filtering the label's events.
QLabel *addLabel(QWidget *parent, const QString &text, const QRect &where, bool bold,
                 Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial"));
    // Set in pixels because the rectangles are too; a point size would follow the screen's logical
    // DPI and could outgrow them.
    font.setPixelSize(11);
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(where);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The name is fixed when the program is compiled, and any target other than Windows or macOS takes
// the last branch.
QString TAboutBox::productName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("Quorvel for Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("Quorvel for macOS");
#else
    return QStringLiteral("Quorvel for Linux");
#endif
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    setFixedSize(318, 219);
    new ScreenCentring(this);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, 0, 318, 219);
    panel->setFrameStyle(QFrame::Box | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setMidLineWidth(1);
    // A child widget does not fill its own background by default, so without this the white set
    // below would not show.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);

    m_picture = new QLabel(panel);
    m_picture->setObjectName(QStringLiteral("ProgramIcon"));
    m_picture->setGeometry(QRect(QPoint(10, 10), aboutPictureSize));
    m_picture->setPixmap(aboutPicture(devicePixelRatioF()));
    m_picture->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the dialog watches the label's events instead. m_picture is
    // already set here, which eventFilter relies on to recognise it.
    m_picture->installEventFilter(this);

    auto *product = addLabel(panel, productName(), QRect(145, 12, 160, 16), true, Qt::AlignRight);
    product->setObjectName(QStringLiteral("ProductName"));
    addLabel(panel, QStringLiteral("Version ") + QLatin1String(programVersion),
             QRect(145, 32, 160, 14), false, Qt::AlignRight)
        ->setObjectName(QStringLiteral("Version"));
    addLabel(panel,
             QStringLiteral("The verses of Vashendral, one at a time, in the reader's own "
                            "light."),
             QRect(145, 104, 160, 40), false, Qt::AlignRight)
        ->setObjectName(QStringLiteral("Comments"));
    addLabel(panel, QStringLiteral("Copyright (c) 2026 the makers of Quorvel"),
             QRect(145, 150, 160, 30), false, Qt::AlignRight)
        ->setObjectName(QStringLiteral("Copyright"));
    addLabel(panel, QStringLiteral("https://quorvel.example.org/"), QRect(145, 186, 160, 16), false,
             Qt::AlignRight)
        ->setObjectName(QStringLiteral("WebAddress"));

    m_okButton = new QPushButton(QStringLiteral("OK"), panel);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setGeometry(219, 68, 75, 25);
    // Enter presses the default button even when the focus is elsewhere in the dialog.
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick()
{
    accept();
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // A release of any mouse button counts. Returning true ends the event here; everything else
    // takes QDialog's normal path.
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        OKButtonClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel

#include "FontDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

FontDialog::FontDialog(const FontChoice &initial, QWidget *parent)
    : QDialog(parent), m_fonts(new QFontDialog(initial.font, this)),
      m_colorButton(new QPushButton(this))
{
    setWindowTitle(tr("Font"));
    setObjectName(QStringLiteral("FontDialog1"));

    // Qt's font dialog has no colour, so it is embedded here with a colour button beside it.
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setCurrentFont(initial.font);

    auto *colorLabel = new QLabel(tr("Colo&r:"), this);
    colorLabel->setBuddy(m_colorButton);
    m_colorButton->setObjectName(QStringLiteral("fontColorButton"));
    connect(m_colorButton, &QPushButton::clicked, this, &FontDialog::chooseColor);
    setColor(initial.color);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_colorButton);
    colorRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

FontChoice FontDialog::choice() const
{
    return {m_fonts->currentFont(), m_color};
}

void FontDialog::setColor(const QColor &color)
{
    m_color = color;
    QPixmap swatch(32, 14);
    swatch.fill(color);
    m_colorButton->setIcon(swatch);
    m_colorButton->setIconSize(swatch.size());
    m_colorButton->setText(color.name());
}

void FontDialog::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, tr("Font colour"));
    if (chosen.isValid())
        setColor(chosen);
}

} // namespace quorvel

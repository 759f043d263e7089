// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontDialog.h"

#include "Look.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace quorvel {

namespace {

// The faces by the names a user types: a face that several foundries make is listed once.
QStringList faceNames()
{
    // Qt writes a family made by several foundries as "Courier [Foundry]". The cut at " [" leaves
    // "Courier" for each of them, and removeDuplicates keeps the first. Families private to the
    // system are not meant to be offered to users.
    QStringList names;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        const qsizetype foundry = family.indexOf(QLatin1String(" ["));
        names.append(foundry < 0 ? family : family.left(foundry));
    }
    names.removeDuplicates();
    return names;
}

// The entry a typed name leads to: the one of that name, else the first that starts with it.
QListWidgetItem *entryFor(const QListWidget *list, const QString &text)
{
    // Every name starts with the empty string, so without this test an empty box would lead to the
    // first face in the list.
    if (text.isEmpty())
        return nullptr;
    // Both searches ignore case. The whole name goes first so that "Sans" finds "Sans" even when
    // "Sans Condensed" stands above it.
    QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchFixedString);
    if (found.isEmpty())
        found = list->findItems(text, Qt::MatchStartsWith);
    return found.isEmpty() ? nullptr : found.constFirst();
}

} // namespace

// Works in a fixed order: make the widgets, fill them from the initial choice, connect the
// signals, and set the colour last. refresh reads nearly all of the widgets, so they must exist
// before the first call that leads to it, which is sizeTyped below.
FontDialog::FontDialog(const FontChoice &initial, const QColor &background, QWidget *parent)
    : QDialog(parent), m_initialFace(initial.font.family()), m_background(background),
      m_faceEdit(new QLineEdit(this)), m_faceList(new QListWidget(this)),
      m_styleEdit(new QLineEdit(this)), m_styleList(new QListWidget(this)),
      m_sizeEdit(new QLineEdit(this)), m_sizeList(new QListWidget(this))
{
    setWindowTitle(tr("Font"));
    setObjectName(QStringLiteral("FontDialog1"));

    m_faceEdit->setObjectName(QStringLiteral("faceEdit"));
    m_faceList->setObjectName(QStringLiteral("faceList"));
    m_styleEdit->setObjectName(QStringLiteral("styleEdit"));
    m_styleList->setObjectName(QStringLiteral("styleList"));
    m_sizeEdit->setObjectName(QStringLiteral("sizeEdit"));
    m_sizeList->setObjectName(QStringLiteral("sizeList"));

    m_faceList->addItems(faceNames());
    // The settings keep bold and italic only, so these four are the styles there are.
    m_styleList->addItems({tr("Regular"), tr("Italic"), tr("Bold"), tr("Bold Italic")});
    // This box just mirrors the style list, so it takes neither typing nor focus, and the label's
    // access key leads to the list instead.
    m_styleEdit->setReadOnly(true);
    m_styleEdit->setFocusPolicy(Qt::NoFocus);
    // A font sized in pixels reports a point size of -1, which becomes 1 here.
    const int initialSize = std::max(initial.font.pointSize(), 1);
    for (const int points : QFontDatabase::standardSizes())
        m_sizeList->addItem(QString::number(points));
    // The range is kept in the validator alone: size() tests against it and refresh() reads the
    // upper limit from it for its message.
    m_sizeEdit->setValidator(new QIntValidator(1, maximumFontSize, m_sizeEdit));

    auto *faceLabel = new QLabel(tr("&Font:"), this);
    faceLabel->setBuddy(m_faceEdit);
    auto *styleLabel = new QLabel(tr("Font st&yle:"), this);
    styleLabel->setBuddy(m_styleList);
    auto *sizeLabel = new QLabel(tr("&Size:"), this);
    sizeLabel->setBuddy(m_sizeEdit);

    auto *effects = new QGroupBox(tr("Effects"), this);
    m_strikeOut = new QCheckBox(tr("Stri&keout"), effects);
    m_strikeOut->setObjectName(QStringLiteral("strikeOutBox"));
    m_underline = new QCheckBox(tr("&Underline"), effects);
    m_underline->setObjectName(QStringLiteral("underlineBox"));
    m_colorLabel = new QLabel(tr("Colo&r:"), effects);
    m_colorLabel->setObjectName(QStringLiteral("fontColorLabel"));
    m_colorButton = new QPushButton(effects);
    m_colorButton->setObjectName(QStringLiteral("fontColorButton"));
    m_colorLabel->setBuddy(m_colorButton);
    auto *effectsGrid = new QGridLayout(effects);
    effectsGrid->addWidget(m_strikeOut, 0, 0, 1, 3);
    effectsGrid->addWidget(m_underline, 1, 0, 1, 3);
    effectsGrid->addWidget(m_colorLabel, 2, 0);
    effectsGrid->addWidget(m_colorButton, 2, 1);
    effectsGrid->setColumnStretch(2, 1);
    effectsGrid->setRowStretch(3, 1);

    auto *sampleBox = new QGroupBox(tr("Sample"), this);
    m_sample = new QLabel(sampleBox);
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setWordWrap(true);
    m_sample->setAutoFillBackground(true);
    m_sample->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // A large size is clipped rather than let grow the dialog.
    m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_sample->setMinimumSize(220, 90);
    auto *sampleLayout = new QGridLayout(sampleBox);
    sampleLayout->addWidget(m_sample, 0, 0);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // From top to bottom: labels, edit boxes, lists, effects beside the sample, buttons. The row
    // of lists takes the extra height when the dialog grows, and the columns share the width 3 to
    // 2 to 1.
    auto *grid = new QGridLayout(this);
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(styleLabel, 0, 1);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(m_faceEdit, 1, 0);
    grid->addWidget(m_styleEdit, 1, 1);
    grid->addWidget(m_sizeEdit, 1, 2);
    grid->addWidget(m_faceList, 2, 0);
    grid->addWidget(m_styleList, 2, 1);
    grid->addWidget(m_sizeList, 2, 2);
    grid->addWidget(effects, 3, 0);
    grid->addWidget(sampleBox, 3, 1, 1, 2);
    grid->addWidget(m_buttons, 4, 0, 1, 3);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);

    // The face box shows the name the reader has; the list shows the face that serves it.
    m_faceEdit->setText(m_initialFace);
    // The font may name a face that is not installed, and QFontInfo tells which one is drawn in
    // its place. A match on the beginning alone does not count here: if "Sans" is missing, the
    // list should show the face that serves it and not "Sans Mono". With neither in the list,
    // nothing is selected.
    QListWidgetItem *face = entryFor(m_faceList, m_initialFace);
    m_servingFace = QFontInfo(initial.font).family();
    if (!face || face->text().compare(m_initialFace, Qt::CaseInsensitive) != 0)
        face = entryFor(m_faceList, m_servingFace);
    m_following = true;
    m_faceList->setCurrentItem(face);
    m_following = false;
    if (face)
        m_faceList->scrollToItem(face, QAbstractItemView::PositionAtCenter);

    const bool bold = initial.font.bold();
    const bool italic = initial.font.italic();
    // A Style value doubles as a row of the style list, so the enum and the names added above must
    // keep the same order. Bold with italic gives BoldItalic, the row "Bold Italic".
    const Style style = bold ? (italic ? BoldItalic : Bold) : (italic ? Italic : Regular);
    m_styleList->setCurrentRow(style);
    m_styleEdit->setText(m_styleList->currentItem()->text());

    m_sizeEdit->setText(QString::number(initialSize));
    // setText does not emit textEdited, so the size list is brought into step by hand.
    sizeTyped(m_sizeEdit->text());
    m_strikeOut->setChecked(initial.font.strikeOut());
    m_underline->setChecked(initial.font.underline());

    // textEdited reports only what the user types, so a name or size written into a box by picking
    // from a list does not come back as typing. The other direction, from box to list, is guarded
    // by m_following.
    connect(m_faceEdit, &QLineEdit::textEdited, this, &FontDialog::faceTyped);
    connect(m_faceList, &QListWidget::currentRowChanged, this, &FontDialog::facePicked);
    connect(m_styleList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_styleEdit->setText(m_styleList->item(row)->text());
        refresh();
    });
    connect(m_sizeEdit, &QLineEdit::textEdited, this, &FontDialog::sizeTyped);
    connect(m_sizeList, &QListWidget::currentRowChanged, this, &FontDialog::sizePicked);
    connect(m_strikeOut, &QCheckBox::toggled, this, &FontDialog::refresh);
    connect(m_underline, &QCheckBox::toggled, this, &FontDialog::refresh);
    connect(m_colorButton, &QPushButton::clicked, this, &FontDialog::chooseColor);

    // This ends in refresh(), which draws the sample with the colour in place; the earlier refresh
    // from sizeTyped ran before the colour was set.
    setColor(initial.color);
    m_faceEdit->setFocus();
    m_faceEdit->selectAll();
}

// The initial face is accepted even if it is not installed, so the user can change just the size
// and keep it. Any other name must match a list entry in full, apart from case and outer spaces:
// "courier" gives "Courier", while "Cour" gives nothing although the list already highlights an
// entry for it.
std::optional<QString> FontDialog::face() const
{
    const QString typed = m_faceEdit->text().trimmed();
    if (!m_initialFace.isEmpty() && typed.compare(m_initialFace, Qt::CaseInsensitive) == 0)
        return m_initialFace;
    const QList<QListWidgetItem *> found = m_faceList->findItems(typed, Qt::MatchFixedString);
    if (typed.isEmpty() || found.isEmpty())
        return std::nullopt;
    return found.constFirst()->text();
}

std::optional<int> FontDialog::size() const
{
    bool ok = false;
    const int points = m_sizeEdit->text().toInt(&ok);
    // An empty box fails the conversion; 0 converts but fails the validator, whose range starts at
    // 1.
    if (!ok || !m_sizeEdit->hasAcceptableInput())
        return std::nullopt;
    return points;
}

// Builds a new font from the controls, so attributes of the initial font that the dialog does not
// show, such as letter spacing, are not carried over. The fallbacks for face and size keep the
// call defined while a box is wrong; refresh() disables OK in that state.
FontChoice FontDialog::choice() const
{
    QFont font(face().value_or(m_initialFace));
    font.setPointSize(size().value_or(1));
    const int style = m_styleList->currentRow();
    font.setBold(style == Bold || style == BoldItalic);
    font.setItalic(style == Italic || style == BoldItalic);
    font.setStrikeOut(m_strikeOut->isChecked());
    font.setUnderline(m_underline->isChecked());
    return {font, m_color};
}

void FontDialog::faceTyped(const QString &text)
{
    // The list follows the typing, and shows nothing chosen once no face starts so.
    QListWidgetItem *entry = entryFor(m_faceList, text.trimmed());
    // Typing the initial name back in selects the face that serves it, as when the dialog opened.
    if (!entry && text.trimmed().compare(m_initialFace, Qt::CaseInsensitive) == 0)
        entry = entryFor(m_faceList, m_servingFace);
    // Selecting a row calls facePicked, which would write the full name into the box: after typing
    // "Cou" the user would suddenly have "Courier". The flag stops that.
    m_following = true;
    if (entry)
        m_faceList->setCurrentItem(entry);
    else
        m_faceList->setCurrentRow(-1);
    m_following = false;
    if (entry)
        m_faceList->scrollToItem(entry, QAbstractItemView::PositionAtTop);
    // Needed even though facePicked refreshes too: going from "Couri" to "Courier" may leave the
    // same row selected, which emits no signal, yet it turns the name into a valid one.
    refresh();
}

void FontDialog::facePicked(int row)
{
    if (!m_following && row >= 0)
        m_faceEdit->setText(m_faceList->item(row)->text());
    refresh();
}

// The list offers common sizes, not the permitted ones: 12 selects its row if listed, while an
// unlisted 13 clears the selection and is still used.
void FontDialog::sizeTyped(const QString &text)
{
    const QList<QListWidgetItem *> found = m_sizeList->findItems(text, Qt::MatchExactly);
    m_following = true;
    if (found.isEmpty())
        m_sizeList->setCurrentRow(-1);
    else
        m_sizeList->setCurrentItem(found.constFirst());
    m_following = false;
    refresh();
}

void FontDialog::sizePicked(int row)
{
    // Row -1 means the selection was cleared, and there is no item to read.
    if (!m_following && row >= 0)
        m_sizeEdit->setText(m_sizeList->item(row)->text());
    refresh();
}

void FontDialog::setColor(const QColor &color)
{
    m_color = color;
    QPixmap swatch(32, 14);
    swatch.fill(color);
    m_colorButton->setIcon(swatch);
    m_colorButton->setIconSize(swatch.size());
    // The name has the form "#rrggbb", so pure red reads "#ff0000"; it states the colour in words
    // for those who cannot judge the swatch.
    m_colorButton->setText(color.name());
    refresh();
}

void FontDialog::chooseColor()
{
    // Cancelling returns an invalid colour, and the current one then stays.
    const QColor chosen = QColorDialog::getColor(m_color, this, tr("Text colour"));
    if (chosen.isValid())
        setColor(chosen);
}

// Brings the OK button and the sample into line with the controls, so each change to a control has
// to end here. One problem is shown at a time, the face before the size.
void FontDialog::refresh()
{
    QString problem;
    if (!face())
        problem = tr("There is no font named “%1”. Choose one from the list.")
                      .arg(m_faceEdit->text().trimmed());
    else if (!size())
        problem = tr("The size is a whole number of points from 1 to %1.")
                      .arg(static_cast<const QIntValidator *>(m_sizeEdit->validator())->top());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());

    if (!problem.isEmpty()) {
        // The sample may still have the chosen colours and a huge size from the last valid state;
        // the dialog's own palette and font keep the message readable.
        m_sample->setPalette(palette());
        m_sample->setFont(font());
        m_sample->setText(problem);
        return;
    }
    QPalette colours = palette();
    // The label fills its background from the Window role, so the sample stands on the colour the
    // text will have behind it.
    colours.setColor(QPalette::Window, m_background);
    colours.setColor(QPalette::WindowText, m_color);
    m_sample->setPalette(colours);
    m_sample->setFont(choice().font);
    m_sample->setText(tr("AaBbYyZz"));
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {

FindDialog::FindDialog(QWidget *parent) : QDialog(parent, Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    auto *findWhatLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    m_findWhat = new QLineEdit(this);
    m_findWhat->setObjectName(QStringLiteral("findWhat"));
    findWhatLabel->setBuddy(m_findWhat);

    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_wholeWord->setObjectName(QStringLiteral("wholeWord"));
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));

    m_findNextButton = new QPushButton(QStringLiteral("&Find Next"), this);
    m_findNextButton->setObjectName(QStringLiteral("findNextButton"));
    m_findNextButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);

    // The search always runs forward, so there is deliberately no up/down choice here:
    // a direction the search would ignore would only mislead.
    auto *fields = new QVBoxLayout;
    auto *findWhatRow = new QHBoxLayout;
    findWhatRow->addWidget(findWhatLabel);
    findWhatRow->addWidget(m_findWhat, 1);
    fields->addLayout(findWhatRow);
    fields->addWidget(m_wholeWord);
    fields->addWidget(m_matchCase);
    fields->addStretch(1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_findNextButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(m_findWhat, &QLineEdit::textChanged, this, &FindDialog::updateFindNextButton);
    connect(m_findNextButton, &QPushButton::clicked, this,
            [this] { emit findNext(text(), wholeWord(), matchCase()); });
    connect(m_cancelButton, &QPushButton::clicked, this, &FindDialog::reject);
    updateFindNextButton();
}

QString FindDialog::text() const
{
    return m_findWhat->text();
}

void FindDialog::setText(const QString &text)
{
    m_findWhat->setText(text);
}

bool FindDialog::wholeWord() const
{
    return m_wholeWord->isChecked();
}

bool FindDialog::matchCase() const
{
    return m_matchCase->isChecked();
}

void FindDialog::showAndRaise()
{
    show();
    raise();
    activateWindow();
    m_findWhat->setFocus(Qt::OtherFocusReason);
    m_findWhat->selectAll();
    // The window manager may activate the window later, and a late focus change can drop the
    // selection; select again once the events of showing have been handled.
    QTimer::singleShot(0, m_findWhat, &QLineEdit::selectAll);
}

void FindDialog::keepClearOf(const QRect &area)
{
    const QRect frame = frameGeometry();
    if (!isVisible() || !frame.intersects(area))
        return;
    constexpr int gap = 8;
    const QRect room = screen()->availableGeometry();
    const int below = area.bottom() + 1 + gap;
    const int above = area.top() - gap - frame.height();
    int top = frame.top();
    if (below + frame.height() <= room.bottom() + 1)
        top = below;
    else if (above >= room.top())
        top = above;
    else
        return; // no room on either side: better where the reader put it than off the screen
    // A window's position is that of its frame.
    move(frame.left(), top);
}

void FindDialog::updateFindNextButton()
{
    m_findNextButton->setEnabled(!m_findWhat->text().isEmpty());
}

} // namespace quorvel

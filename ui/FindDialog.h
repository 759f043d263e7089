// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's modeless find dialog: the search text, the whole-word and match-case options, Find
// Next. Searching, selecting matches and the end-of-document notice are left to the main window.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorvel {

class FindDialog : public QDialog
{
    Q_OBJECT

public:
    // The parent should be the main window: the dialog then stays a window of its own, so
    // typing in it never reaches the main window's single-letter shortcuts.
    explicit FindDialog(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    bool wholeWord() const;
    bool matchCase() const;

    // Shows the dialog, or brings it forward if it is already up, with its text selected.
    void showAndRaise();
    // Moves the dialog off an area of the screen (global coordinates) it covers, below the
    // area or else above it, so that a match it has found is not hidden behind it.
    void keepClearOf(const QRect &area);

signals:
    void findNext(const QString &text, bool wholeWord, bool matchCase);

private:
    void updateFindNextButton();

    QLineEdit *m_findWhat = nullptr;
    QCheckBox *m_wholeWord = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QPushButton *m_findNextButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog: picture, product name, version, credits and an OK button.
// When it is shown is the main window's business.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel {

class TAboutBox final : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // "Quorvel for" the platform the program was built for.
    static QString productName();

    QLabel *picture() const { return m_picture; }
    QPushButton *okButton() const { return m_okButton; }

    void OKButtonClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_picture;
    QPushButton *m_okButton;
};

} // namespace quorvel

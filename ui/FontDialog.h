// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The font dialog with its effects: face, style, size, underline, strike-out and colour, with a
// sample in the chosen colours on the display's background. Applying the choice is the window's.
#pragma once

#include "FontChoice.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvel {

class FontDialog final : public QDialog
{
    Q_OBJECT

public:
    // background: the colour the text will stand on, for the sample.
    FontDialog(const FontChoice &initial, const QColor &background, QWidget *parent = nullptr);

    // The face is the name in the face box: the one the reader had, unless the user changed it,
    // even where the desktop serves that name with another face.
    FontChoice choice() const;
    void setColor(const QColor &color);

private:
    enum Style
    {
        Regular,
        Italic,
        Bold,
        BoldItalic
    };

    void faceTyped(const QString &text);
    void facePicked(int row);
    void sizeTyped(const QString &text);
    void sizePicked(int row);
    void chooseColor();
    // The face named in the face box as it will be kept, or nothing if there is no such face.
    std::optional<QString> face() const;
    std::optional<int> size() const;
    void refresh();

    QString m_initialFace;
    QString m_servingFace; // the installed face that the desktop draws the initial face with
    QColor m_color;
    QColor m_background;
    bool m_following = false;

    QLineEdit *m_faceEdit;
    QListWidget *m_faceList;
    QLineEdit *m_styleEdit;
    QListWidget *m_styleList;
    QLineEdit *m_sizeEdit;
    QListWidget *m_sizeList;
    QCheckBox *m_strikeOut;
    QCheckBox *m_underline;
    QLabel *m_colorLabel;
    QPushButton *m_colorButton;
    QLabel *m_sample;
    QDialogButtonBox *m_buttons;
};

} // namespace quorvel

// The font dialog with its effects: face, size, style, underline, strike-out and colour.
// Applying the choice to the display is the window's business.
#pragma once

#include "Dialogs.h"

#include <QDialog>

class QFontDialog;
class QPushButton;

namespace quorvel {

class FontDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit FontDialog(const FontChoice &initial, QWidget *parent = nullptr);

    FontChoice choice() const;
    void setColor(const QColor &color);

private:
    void chooseColor();

    QFontDialog *m_fonts;
    QPushButton *m_colorButton;
    QColor m_color;
};

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The font dialog as a user meets it: the face it keeps, the names it takes in its face box, the
// sample in the chosen colours, one orderly layout, and its buttons as the window answers them.
#include "FontDialog.h"

#include "Dialogs.h"
#include "Unit1.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using quorvel::FontChoice;
using quorvel::FontDialog;

namespace {

// Plain black text with no bold, italic or strike-out, so a test that finds one of these in the
// result knows that its own change put it there.
FontChoice fontChoice(const QString &face, int size)
{
    return {QFont(face, size), QColor(Qt::black)};
}

// Replaces the text of a box as a user does: select it all, rub it out and type.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // The Backspace is what empties the box when text is empty: keyClicks then sends nothing, and
    // the old text would stay there selected. The dialog also sees the steps in between; retyping
    // 16 as 20 takes the box through empty and "2".
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Counts exact matches. The blended pixels along the smoothed edge of a letter are left out, so
// the count stands for the solid inside of its strokes. QColor::rgb() reports an opaque colour, so
// alpha plays no part.
int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
    return count;
}

// A widget's own geometry() is relative to its direct parent. Mapping to the dialog lets controls
// that sit in different containers be compared.
QRect inDialog(const QWidget *widget, const QWidget *dialog)
{
    return QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
}

} // namespace

// A slot with a _data partner runs once for each row of that table, with a new dialog each time.
// The controls are looked up by object name, so names such as "faceEdit" or "sizeList" have to
// stay the same here and in the dialog.
class FontDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheFaceTheUserDidNotChange_data();
    void keepsTheFaceTheUserDidNotChange();
    void faceBoxTakesListedFacesOnly_data();
    void faceBoxTakesListedFacesOnly();
    void sizeBoxTakesWholePoints_data();
    void sizeBoxTakesWholePoints();
    void sampleShowsTheChosenColours_data();
    void sampleShowsTheChosenColours();
    void isLaidOutAsOneDialog();
    void onlyOkAppliesWhatTheDialogHolds_data();
    void onlyOkAppliesWhatTheDialogHolds();
};

void FontDialogTest::keepsTheFaceTheUserDidNotChange_data()
{
    QTest::addColumn<QString>("face");
    // Names the one control the test touches: "size", "style" or "strikeout". An empty string
    // touches none and expects the opening values back.
    QTest::addColumn<QString>("change");

    // On this desktop "Arial" and "Times New Roman" are served by metric-compatible substitutes
    // under other names; the last face is not installed at all.
    const QString arial = QStringLiteral("Arial");
    QTest::newRow("substituted face, nothing changed") << arial << QString();
    QTest::newRow("substituted face, only the size changed") << arial << QStringLiteral("size");
    QTest::newRow("substituted face, only the style changed") << arial << QStringLiteral("style");
    QTest::newRow("substituted face, only strike-out changed")
        << arial << QStringLiteral("strikeout");
    QTest::newRow("another substituted face, only the size changed")
        << QStringLiteral("Times New Roman") << QStringLiteral("size");
    QTest::newRow("face not installed, only the size changed")
        << QStringLiteral("Quorvel Missing Face") << QStringLiteral("size");
    QTest::newRow("installed face, only the size changed")
        << QStringLiteral("DejaVu Serif") << QStringLiteral("size");
}

// QFont::family() gives the name that was asked for, not the face that serves it. A dialog that
// took the name from its list or from the resolved font would therefore fail on the substituted
// rows, even if the text looked the same on screen.
void FontDialogTest::keepsTheFaceTheUserDidNotChange()
{
    QFETCH(QString, face);
    QFETCH(QString, change);

    FontDialog dialog(fontChoice(face, 16), Qt::white);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *faceEdit = dialog.findChild<QLineEdit *>(QStringLiteral("faceEdit"));
    QVERIFY(faceEdit);
    QCOMPARE(faceEdit->text(), face);

    // Row 3, the fourth entry of the style list, has to be the bold italic one, since both are
    // expected below after a style change.
    if (change == QStringLiteral("size"))
        retype(dialog.findChild<QLineEdit *>(QStringLiteral("sizeEdit")), QStringLiteral("20"));
    else if (change == QStringLiteral("style"))
        dialog.findChild<QListWidget *>(QStringLiteral("styleList"))->setCurrentRow(3);
    else if (change == QStringLiteral("strikeout"))
        dialog.findChild<QCheckBox *>(QStringLiteral("strikeOutBox"))->click();

    QVERIFY(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
    // The expected values follow from change alone. For "style" they are 16 points, bold and
    // italic, no strike-out; for "size" they are 20 points and the rest plain. An edit that spills
    // over into another property fails here.
    const QFont chosen = dialog.choice().font;
    QCOMPARE(chosen.family(), face);
    QCOMPARE(faceEdit->text(), face);
    QCOMPARE(chosen.pointSize(), change == QStringLiteral("size") ? 20 : 16);
    QCOMPARE(chosen.bold(), change == QStringLiteral("style"));
    QCOMPARE(chosen.italic(), change == QStringLiteral("style"));
    QCOMPARE(chosen.strikeOut(), change == QStringLiteral("strikeout"));
}

void FontDialogTest::faceBoxTakesListedFacesOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept"); // empty: OK is refused
    // Kept apart from the verdict on OK, because a name can be refused and still move the list:
    // "DejaV" is no whole face name, yet a listed face starts with it.
    QTest::addColumn<bool>("listShowsAFace");

    // What is kept is the list's spelling and not the typed one, so "dejavu serif" has to come
    // back as "DejaVu Serif".
    QTest::newRow("a listed face, typed in other case")
        << QStringLiteral("dejavu serif") << QStringLiteral("DejaVu Serif") << true;
    QTest::newRow("the face the dialog opened with, though not listed")
        << QStringLiteral("Arial") << QStringLiteral("Arial") << true;
    QTest::newRow("blanks around a listed face")
        << QStringLiteral("  Liberation Mono ") << QStringLiteral("Liberation Mono") << true;
    QTest::newRow("a face that is nowhere") << QStringLiteral("Nosuch Face") << QString() << false;
    QTest::newRow("only the start of a listed face")
        << QStringLiteral("DejaV") << QString() << true;
    QTest::newRow("nothing") << QString() << QString() << false;
}

void FontDialogTest::faceBoxTakesListedFacesOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, listShowsAFace);

    FontDialog dialog(fontChoice(QStringLiteral("Arial"), 16), Qt::white);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *faceEdit = dialog.findChild<QLineEdit *>(QStringLiteral("faceEdit"));
    auto *faceList = dialog.findChild<QListWidget *>(QStringLiteral("faceList"));
    auto *sample = dialog.findChild<QLabel *>(QStringLiteral("sample"));
    retype(faceEdit, typed);

    const bool accepted = !kept.isEmpty();
    QCOMPARE(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled(),
             accepted);
    if (accepted) {
        QCOMPARE(dialog.choice().font.family(), kept);
        QCOMPARE(sample->text(), QStringLiteral("AaBbYyZz"));
    } else {
        // The sample label doubles as the place for the refusal. The message is expected for an
        // empty box and for a half-typed name too, not just for an unknown face.
        QVERIFY2(sample->text().contains(QStringLiteral("no font named")),
                 qPrintable(sample->text()));
    }
    // The list follows the typing, and shows no face chosen where none starts so.
    QCOMPARE(faceList->selectedItems().size(), listShowsAFace ? 1 : 0);

    // Picking from the list always names a face that is there.
    faceList->setCurrentRow(0);
    // After a refused name this also shows the way back: the picked row replaces the typed text
    // and OK is enabled again. The list needs at least one face, as item(0) of an empty list is
    // null.
    QCOMPARE(faceEdit->text(), faceList->item(0)->text());
    QVERIFY(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
    QCOMPARE(dialog.choice().font.family(), faceList->item(0)->text());
}

void FontDialogTest::sizeBoxTakesWholePoints_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kept"); // 0: OK is refused

    QTest::newRow("a listed size") << QStringLiteral("12") << 12;
    QTest::newRow("a size the list does not have") << QStringLiteral("17") << 17;
    // 500 and 501 together fix the limit as inclusive; a change of the dialog's largest size has
    // to be followed in both rows.
    QTest::newRow("the largest size") << QStringLiteral("500") << 500;
    QTest::newRow("past the largest size") << QStringLiteral("501") << 0;
    QTest::newRow("nothing") << QString() << 0;
    QTest::newRow("nought") << QStringLiteral("0") << 0;
}

void FontDialogTest::sizeBoxTakesWholePoints()
{
    QFETCH(QString, typed);
    QFETCH(int, kept);

    FontDialog dialog(fontChoice(QStringLiteral("DejaVu Sans"), 16), Qt::white);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The digits arrive one at a time, so 501 passes through the valid sizes 5 and 50, and OK has
    // to go off again at the last digit. A box that merely swallowed that digit would hold 50 with
    // OK enabled, and the row would fail.
    retype(dialog.findChild<QLineEdit *>(QStringLiteral("sizeEdit")), typed);
    QCOMPARE(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled(),
             kept > 0);
    if (kept > 0)
        QCOMPARE(dialog.choice().font.pointSize(), kept);
}

void FontDialogTest::sampleShowsTheChosenColours_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    // Within a row the three colours differ from one another, so pixels left over from the first
    // colour cannot be counted as the later one.
    QTest::addColumn<QColor>("chosenLater");

    QTest::newRow("yellow on dark blue, then green")
        << QColor(255, 255, 0) << QColor(0, 0, 64) << QColor(0, 200, 0);
    QTest::newRow("black on white, then red")
        << QColor(0, 0, 0) << QColor(255, 255, 255) << QColor(255, 0, 0);
    QTest::newRow("white on black, then blue")
        << QColor(255, 255, 255) << QColor(0, 0, 0) << QColor(0, 0, 255);
}

void FontDialogTest::sampleShowsTheChosenColours()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(QColor, chosenLater);

    FontDialog dialog(FontChoice{QFont(QStringLiteral("DejaVu Sans"), 36), text}, background);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *sample = dialog.findChild<QLabel *>(QStringLiteral("sample"));
    QVERIFY(sample);

    // The first pass sets the colour the dialog already holds, which has to leave the sample as
    // right as a real change does. The background comes from the constructor and must survive both
    // passes.
    for (const QColor &wanted : {text, chosenLater}) {
        dialog.setColor(wanted);
        // grab() paints the label there and then, so there is no need to wait for a paint event
        // after the colour is set.
        const QImage image = sample->grab().toImage();
        // A corner inside the frame is background; the thick letters have solid text pixels.
        QCOMPARE(image.pixelColor(6, 6).rgb(), background.rgb());
        QVERIFY2(pixelsOf(image, wanted) > 50,
                 qPrintable(QStringLiteral("too few pixels in %1").arg(wanted.name())));
    }
}

void FontDialogTest::isLaidOutAsOneDialog()
{
    FontDialog dialog(fontChoice(QStringLiteral("Arial"), 16), Qt::white);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // A resize grip, if any, sits at the dialog's bottom right corner and nowhere else.
    const QRect corner(dialog.width() - 24, dialog.height() - 24, 24, 24);
    // In a dialog of 500 by 400 the corner square starts at (476, 376). The grip has to lie wholly
    // inside it, as contains() is false for a partial overlap.
    for (const QSizeGrip *grip : dialog.findChildren<QSizeGrip *>())
        if (grip->isVisible())
            QVERIFY2(corner.contains(inDialog(grip, &dialog)),
                     "a resize grip away from the corner");

    // The effects line up: the colour row starts where the check boxes above it start.
    const int left =
        inDialog(dialog.findChild<QCheckBox *>(QStringLiteral("strikeOutBox")), &dialog).left();
    for (const char *name : {"underlineBox", "fontColorLabel"}) {
        const QWidget *widget = dialog.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget, name);
        QCOMPARE(inDialog(widget, &dialog).left(), left);
    }

    // Each box lines up with the list below it.
    for (const char *column : {"face", "style", "size"}) {
        // The object names follow a pattern: "face" leads to "faceEdit" and "faceList".
        const QString prefix = QLatin1String(column);
        const QRect edit =
            inDialog(dialog.findChild<QLineEdit *>(prefix + QLatin1String("Edit")), &dialog);
        const QRect list =
            inDialog(dialog.findChild<QListWidget *>(prefix + QLatin1String("List")), &dialog);
        QCOMPARE(edit.left(), list.left());
        QCOMPARE(edit.width(), list.width());
    }

    // No two controls cover each other.
    QList<QWidget *> controls;
    // findChildren goes down through nested widgets as well. The filter keeps the dialog's direct
    // children, whose geometries share one coordinate system and which are not meant to enclose
    // one another.
    for (QWidget *widget : dialog.findChildren<QWidget *>())
        if (widget->isVisible() && widget->parentWidget() == &dialog)
            controls.append(widget);
    // Starting j after i takes each pair once and keeps a control from being compared with itself.
    // Controls that merely touch pass, since their rectangles share no pixel.
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->metaObject()->className() + QStringLiteral(" over ") +
                                controls[j]->metaObject()->className()));
}

void FontDialogTest::onlyOkAppliesWhatTheDialogHolds_data()
{
    QTest::addColumn<QString>("size");   // typed into the emptied size box
    QTest::addColumn<bool>("underline"); // the underline box clicked
    QTest::addColumn<QString>("button"); // the button clicked: OK or Cancel
    // An empty size box disables OK, but Cancel must still be enabled and close the dialog.
    QTest::newRow("Cancel with the size box emptied applies nothing")
        << QString() << false << QStringLiteral("Cancel");
    QTest::newRow("Cancel with a new size and underline applies nothing")
        << QStringLiteral("30") << true << QStringLiteral("Cancel");
    QTest::newRow("OK applies the new size and underline")
        << QStringLiteral("30") << true << QStringLiteral("OK");
}

// Font... from the window, answered in the real dialog, whose button is clicked with the mouse.
void FontDialogTest::onlyOkAppliesWhatTheDialogHolds()
{
    QFETCH(QString, size);
    QFETCH(bool, underline);
    QFETCH(QString, button);
    using namespace quorvel;
    // Declared before the form, as is dialogs, so both outlive the window that uses them. The
    // settings path lies in this folder, which keeps the test away from the user's own settings.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QtDialogs dialogs;
    TForm1 form(dir.filePath(QStringLiteral("Quorvel.ini")).toStdString(), dialogs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const DisplayFont before = form.display().font();

    bool enabled = false;
    QTimer watch;
    // The dialog is modal and holds up the code that opens it, so the answer has to come from a
    // timer running inside its event loop. Ticks that find no visible font dialog return and leave
    // the timer running.
    connect(&watch, &QTimer::timeout, &form, [&] {
        auto *dialog = qobject_cast<FontDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the dialog is answered, so that a later tick cannot type and click a
        // second time.
        watch.stop();
        retype(dialog->findChild<QLineEdit *>(QStringLiteral("sizeEdit")), size);
        if (underline)
            dialog->findChild<QCheckBox *>(QStringLiteral("underlineBox"))->click();
        const auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QPushButton *pressed = buttons->button(
            button == QLatin1String("OK") ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        // Noted before the click, which may close the dialog. If the button is disabled, or the
        // dialog never appears, the flag stays false and the check after the trigger reports it.
        enabled = pressed->isEnabled();
        QTest::mouseClick(pressed, Qt::LeftButton);
    });
    watch.start(20);
    // A dialog the click did not close is closed, and the test fails.
    bool leftOpen = false;
    // Without this the test would hang on a dialog that stays open. It rejects whatever modal
    // dialog is up after ten seconds. With the form as context the call is dropped once the window
    // is destroyed, so it cannot reach local variables that are gone.
    QTimer::singleShot(10000, &form, [&] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            leftOpen = true;
            modal->reject();
        }
    });
    // Returns when the dialog has closed, so both timers must be set up before this line.
    form.action(Command::Font)->trigger();
    QVERIFY2(enabled, "the button could not be clicked");
    QVERIFY2(!leftOpen, "the click did not close the dialog");

    // For Cancel this stays equal to the font from before. For OK just the size, 30, and the
    // underline differ. The size is converted in the OK case alone, as an empty string would turn
    // into 0.
    DisplayFont expected = before;
    if (button == QLatin1String("OK")) {
        expected.size = size.toInt();
        expected.style.underline = underline;
    }
    const DisplayFont shown = form.display().font();
    // Size and underline are compared first so that a failure prints their values; the whole
    // comparison then catches a change to some other part of the font.
    QCOMPARE(shown.size, expected.size);
    QCOMPARE(shown.style.underline, expected.style.underline);
    QVERIFY(shown == expected);
    // The size has to arrive in the widget that draws the text and in the settings to be saved,
    // not just in the display's own record.
    QCOMPARE(form.mainDisplay()->font().pointSize(), expected.size);
    QCOMPARE(form.gatherSettings().fontSize, expected.size);
}

QTEST_MAIN(FontDialogTest)
#include "FontDialogTest.moc"

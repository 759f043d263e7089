// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The display contract, run against the display over Qt's text widget.
#include "../common/DisplayContract.h"

#include "../ui/PaintCounter.h"
#include "BookText.h"
#include "QtDisplay.h"

#include <QApplication>
#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using quorvel::testing_support::DisplayContract;
using quorvel::testing_support::DisplayFactory;
using quorvel::testing_support::PaintCounter;

// Keeps the widget alive as long as the display that draws into it.
class OwnedQtDisplay final : public quorvel::Display
{
public:
    OwnedQtDisplay() : m_display(&m_edit) {}

    // The overrides pass their arguments on unchanged, so whatever the contract tests find is the
    // behaviour of QtDisplay and not of this wrapper.
    void clear() override { m_display.clear(); }
    void appendLine(std::string_view line) override { m_display.appendLine(line); }
    void beginUpdate() override { m_display.beginUpdate(); }
    void endUpdate() override { m_display.endUpdate(); }
    std::string text() const override { return m_display.text(); }
    int textLength() const override { return m_display.textLength(); }
    int selStart() const override { return m_display.selStart(); }
    void setSelStart(int position) override { m_display.setSelStart(position); }
    int selLength() const override { return m_display.selLength(); }
    void setSelLength(int length) override { m_display.setSelLength(length); }
    void scrollCaretIntoView() override { m_display.scrollCaretIntoView(); }
    void selectAll() override { m_display.selectAll(); }
    void copy() override { m_display.copy(); }
    int findText(std::string_view what, int start, int length,
                 quorvel::FindOptions options) const override
    {
        return m_display.findText(what, start, length, options);
    }
    void saveToFile(const std::string &path) override { m_display.saveToFile(path); }
    void print(const std::string &title) override { m_display.print(title); }
    quorvel::DisplayFont font() const override { return m_display.font(); }
    void setFont(const quorvel::DisplayFont &font) override { m_display.setFont(font); }
    quorvel::Color backgroundColor() const override { return m_display.backgroundColor(); }
    void setBackgroundColor(quorvel::Color color) override { m_display.setBackgroundColor(color); }

    // Gives tests the widget itself, so they can compare what it holds with what the display
    // reports.
    QTextEdit &edit() { return m_edit; }
    void refreshColorsForTest() { m_display.refreshColors(); }

private:
    // The order of these two members matters. The display is constructed with a pointer to the
    // widget, so the widget has to be built first, and reverse destruction then removes the
    // display while its widget still exists.
    QTextEdit m_edit;
    quorvel::QtDisplay m_display;
};

// Runs the whole shared DisplayContract suite here. The factory builds a new widget and display
// whenever it is called, so tests do not inherit text or selection from one another.
INSTANTIATE_TEST_SUITE_P(Qt, DisplayContract,
                         testing::Values(DisplayFactory{
                             "QtDisplay", [] { return std::make_unique<OwnedQtDisplay>(); }}),
                         quorvel::testing_support::displayName);

TEST(QtDisplay, positionsMatchWhatTheWidgetSelects)
{
    OwnedQtDisplay display;
    display.appendLine("abc");
    display.appendLine("defg");
    // Positions count each line end as two characters, \r\n, while the widget has a single
    // paragraph separator there. In "abc\r\ndefg" the 'd' is at 5 for the display and at 4 for the
    // widget, so every position needs translating between the two.
    display.setSelStart(5); // 'd'
    display.setSelLength(4);
    EXPECT_EQ(display.edit().textCursor().selectedText(), QStringLiteral("defg"));
    display.setSelStart(2);
    display.setSelLength(4); // "c\r\nd": the line end counts two
    // The four characters asked for are c, \r, \n and d. The widget selects three, and its cursor
    // reports the paragraph break as U+2029.
    EXPECT_EQ(display.edit().textCursor().selectedText(), QStringLiteral("c\u2029d"));
    display.selectAll();
    // Both numbers have to use the same two-character line ends, or a full selection would not be
    // as long as the text.
    EXPECT_EQ(display.selLength(), display.textLength());
}

TEST(QtDisplay, showsTheFontAndColoursItIsGiven)
{
    OwnedQtDisplay display;
    quorvel::DisplayFont font;
    font.name = "DejaVu Serif";
    font.size = 21;
    font.color = quorvel::rgbColor(255, 0, 0);
    font.style.italic = true;
    display.setFont(font);
    display.setBackgroundColor(quorvel::rgbColor(0, 0, 0));
    // QFont::family() returns the name that was asked for, so this check does not depend on the
    // face being installed.
    EXPECT_EQ(display.edit().font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(display.edit().font().pointSize(), 21);
    EXPECT_TRUE(display.edit().font().italic());
    // Text and Base are the palette roles a text widget uses for its letters and its background.
    EXPECT_EQ(display.edit().palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(display.edit().palette().color(QPalette::Base), QColor(0, 0, 0));
}

TEST(QtDisplay, systemColoursFollowThePalette)
{
    OwnedQtDisplay display;
    quorvel::DisplayFont font;
    font.color = quorvel::clWindowText;
    display.setFont(font);
    display.setBackgroundColor(quorvel::clWindow);

    // The palette belongs to the whole application, so it is kept here and put back at the end.
    // The checks in between are EXPECT and not ASSERT, which means a failed one still lets the
    // restoring line run.
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Base, QColor(20, 20, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 210));
    QApplication::setPalette(dark);
    // The colours were set as clWindowText and clWindow, not as fixed values, so working them out
    // again gives the new palette's Text and Base.
    display.refreshColorsForTest();
    EXPECT_EQ(display.edit().palette().color(QPalette::Base), QColor(20, 20, 30));
    EXPECT_EQ(display.edit().palette().color(QPalette::Text), QColor(230, 230, 210));
    QApplication::setPalette(original);
}

// Each insertion into the document lays it out again, so a batch must arrive in one piece.
struct BatchCase
{
    // Also becomes part of the test's name through the generator below, so it may hold only
    // letters, digits and underscores and must be unique within its table.
    const char *name;
    std::function<void(quorvel::Display &)> run;
    int insertions;
};

// GoogleTest finds this overload by the argument's type and uses it to describe a parameter.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const BatchCase &batch, std::ostream *out)
{
    *out << batch.name;
}

class QtDisplayBatches : public testing::TestWithParam<BatchCase>
{
};

TEST_P(QtDisplayBatches, reachTheDocumentOnceAtTheOutermostEnd)
{
    OwnedQtDisplay display;
    int insertions = 0;
    // The third argument is the number of characters added. A change that adds exactly one is
    // ignored, so a row whose insertion added a single character would be counted too low.
    QObject::connect(display.edit().document(), &QTextDocument::contentsChange,
                     // Clearing puts back the document's one empty paragraph: one character
                     // that is no line of ours.
                     [&](int, int, int added) { insertions += added > 1 ? 1 : 0; });
    GetParam().run(display);
    EXPECT_EQ(insertions, GetParam().insertions);
    const QString shown = display.edit().toPlainText();
    // The widget gives back \n where the display uses \r\n, so one side is converted first. The
    // comparison shows that batching neither loses nor reorders lines, which the count alone would
    // not.
    EXPECT_EQ(shown, QString::fromStdString(display.text())
                         .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

const BatchCase batchCases[] = {
    {"whole_book_in_one_piece",
     [](quorvel::Display &display) { quorvel::BookText::compiledIn().ShowWholeBook(display); }, 1},
    {"nested_brackets_wait_for_the_outermost_end",
     [](quorvel::Display &display) {
         quorvel::UpdateBracket outer(display);
         display.appendLine("first");
         {
             // The inner bracket ends with its scope, before "third" is appended. If that end
             // already delivered the lines, the count would be 2 instead of 1.
             quorvel::UpdateBracket inner(display);
             display.appendLine("second");
         }
         display.appendLine("third");
     },
     1},
    {"a_read_inside_the_bracket_sees_every_line",
     [](quorvel::Display &display) {
         quorvel::UpdateBracket bracket(display);
         display.appendLine("first");
         // Setting the selection needs the text that is still waiting, so "first" goes into the
         // document now and "second" follows as another insertion, which makes 2. The selection
         // must also stay at 3 when the later line arrives.
         display.setSelStart(3);
         display.appendLine("second");
         EXPECT_EQ(display.selStart(), 3);
     },
     2},
    {"lines_outside_a_bracket_arrive_one_by_one",
     [](quorvel::Display &display) {
         display.appendLine("first");
         display.appendLine("second");
     },
     2},
};

INSTANTIATE_TEST_SUITE_P(Qt, QtDisplayBatches, testing::ValuesIn(batchCases),
                         [](const testing::TestParamInfo<BatchCase> &row) {
                             return std::string(row.param.name);
                         });

void settle()
{
    // Handling one event can post another, as when a layout change asks for a repaint, so a single
    // pass might return too early.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

// The widget repaints once, when the outermost bracket ends: not at an inner end, and not when a
// read inside the bracket hands the waiting lines over to the document.
struct RepaintCase
{
    const char *name;
    // Runs while two updates are open, so it must leave the nesting as it found it: the test
    // closes exactly the two it opened.
    std::function<void(quorvel::Display &)> insideBothBrackets;
};

void PrintTo(const RepaintCase &row, std::ostream *out)
{
    *out << row.name;
}

class QtDisplayRepaints : public testing::TestWithParam<RepaintCase>
{
};

TEST_P(QtDisplayRepaints, onlyAtTheOutermostEnd)
{
    OwnedQtDisplay display;
    display.edit().resize(300, 200);
    // A hidden widget receives no paint events, so it is shown and given time to finish its first
    // painting before the counter starts. Otherwise the zero below would either mean nothing or be
    // spoilt by those early paints.
    display.edit().show();
    display.appendLine("before");
    settle();
    // A scrolling text widget paints its contents on its viewport, so the counter watches that and
    // not the outer widget.
    const PaintCounter counter(display.edit().viewport());
    display.beginUpdate();
    display.beginUpdate();
    GetParam().insideBothBrackets(display);
    settle();
    display.endUpdate();
    // One bracket is still open here. The extra line and the new selection show that the inner end
    // did not turn painting back on.
    display.appendLine("after the inner end");
    display.setSelStart(2);
    settle();
    EXPECT_EQ(counter.paints, 0);
    display.endUpdate();
    settle();
    // Only at least one paint is required, because how many paint events an update is split into
    // is up to Qt and the platform.
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(display.edit().toPlainText().count(QStringLiteral("after the inner end")), 1);
}

const RepaintCase repaintCases[] = {
    {"a_new_verse_cleared_and_appended",
     [](quorvel::Display &display) {
         display.clear();
         display.appendLine("I,1.  A verse.");
     }},
    {"a_read_hands_the_lines_over",
     [](quorvel::Display &display) {
         display.appendLine("first");
         display.setSelStart(3);
         display.appendLine("second");
         EXPECT_EQ(display.selStart(), 3);
     }},
    {"font_and_colours_change",
     [](quorvel::Display &display) {
         // Changing a widget's font or palette normally asks for a repaint by itself, without any
         // text being inserted, so this row covers a different route from the two above.
         quorvel::DisplayFont font = display.font();
         font.size += 4;
         display.setFont(font);
         display.setBackgroundColor(quorvel::rgbColor(0, 0, 128));
     }},
};

INSTANTIATE_TEST_SUITE_P(Qt, QtDisplayRepaints, testing::ValuesIn(repaintCases),
                         [](const testing::TestParamInfo<RepaintCase> &row) {
                             return std::string(row.param.name);
                         });

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so the variable has to be set
    // before that line. With the offscreen plugin the widgets can be shown and painted without a
    // desktop.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

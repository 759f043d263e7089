// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reader.h"

#include "../common/ScriptedPrompts.h"
#include "ManualPacingTimer.h"
#include "MemoryDisplay.h"

#include "../common/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

using namespace quorvel;
using namespace quorvel::testing_support;

namespace {

// Builds 65 lines such as "III,3.  xxx". The differing lengths let the pacing tests tell from an
// interval which verse it was computed for.
std::string chapterText(const char *numeral)
{
    std::string text;
    for (int verse = 1; verse <= 65; ++verse)
        text += std::string(numeral) + "," + std::to_string(verse) + ".  " +
                std::string(static_cast<std::size_t>(verse), 'x') + "\n";
    return text;
}

// A small book whose verse k holds k letters, so every display length is known.
const BookText &fixtureBook()
{
    // Both statics are built at the first call and shared by the tests that follow. The texts must
    // come before the book that is made from them, and const keeps one test from changing the book
    // for another.
    static const std::string texts[5] = {chapterText("I"), chapterText("II"), chapterText("III"),
                                         chapterText("IV"), chapterText("V")};
    static const BookText book({texts[0], texts[1], texts[2], texts[3], texts[4]});
    return book;
}

class ReaderFixture : public testing::Test
{
protected:
    MemoryDisplay display;
    ManualPacingTimer timer;
    ScriptedInputBox inputBox;
    RecordingMessageBox messageBox;
    // Declared last because it is built from the display, timer and prompts above it. Members are
    // destroyed in reverse order, so the reader also goes before them.
    Reader reader{fixtureBook(), display, timer, inputBox, messageBox};

    // Reduces a single verse to its reference: "II,1.  x" gives "II,1". With no line or several on
    // show it returns the whole text in angle brackets, which matches no reference and prints the
    // real content when a comparison fails.
    std::string shown() const
    {
        const auto lines = display.lines();
        return lines.size() == 1 ? lines[0].substr(0, lines[0].find('.'))
                                 : "<" + display.text() + ">";
    }

    void startFlash(const char *speed = "31")
    {
        // The answer has to be queued before flash() asks for it. The assertion below leaves just
        // this helper when it fails; the calling test runs on.
        inputBox.answers.push_back(speed);
        reader.flash();
        ASSERT_TRUE(reader.flashing());
    }
};

// Stepping, with wrap-around at both ends of chapters and of the book.
struct StepCase
{
    // The starting position counts from zero and the expected reference from one, so {0, 64} is
    // the verse shown as "I,65".
    const char *name;
    ReadingPosition from;
    void (*step)(Reader &);
    const char *shows;
};

// googletest finds this function by the row's type and prints the row's name in failure messages
// instead of the bytes of the struct.
void PrintTo(const StepCase &row, std::ostream *out)
{
    *out << row.name;
}

class Stepping : public ReaderFixture, public testing::WithParamInterface<StepCase>
{
};

TEST_P(Stepping, movesAndShowsOneVerse)
{
    reader.goTo(GetParam().from);
    GetParam().step(reader);
    EXPECT_EQ(shown(), GetParam().shows);
}

void nextAsCommand(Reader &r)
{
    r.next(Sender::Command);
}
// The sender does not change where a step leads, but it decides whether flash mode goes on: a step
// sent as Command stops it and one sent as Window does not.
void nextFromWindow(Reader &r)
{
    r.next(Sender::Window);
}
void previous(Reader &r)
{
    r.previous();
}
void first(Reader &r)
{
    r.first();
}
void last(Reader &r)
{
    r.last();
}

// Covers a step inside a chapter, across a chapter border and past either end of the book. From
// {4, 64}, the last verse, next comes round to "I,1"; from {0, 0}, previous comes round to "V,65".
const StepCase steps[] = {
    {"next_within_a_chapter", {0, 0}, nextAsCommand, "I,2"},
    {"next_leaves_a_chapter", {0, 64}, nextAsCommand, "II,1"},
    {"next_wraps_to_the_first_verse", {4, 64}, nextFromWindow, "I,1"},
    {"previous_within_a_chapter", {2, 5}, previous, "III,5"},
    {"previous_enters_the_chapter_before", {2, 0}, previous, "II,65"},
    {"previous_wraps_to_the_last_verse", {0, 0}, previous, "V,65"},
    {"first", {3, 17}, first, "I,1"},
    {"last", {1, 2}, last, "V,65"},
};

INSTANTIATE_TEST_SUITE_P(Commands, Stepping, testing::ValuesIn(steps),
                         quorvel::testing_support::CaseName());

TEST_F(ReaderFixture, showVerseHoldsExactlyOneLineInOneBracket)
{
    reader.goTo({1, 9});
    const int before = display.repaintCount();
    // The verse is already on show from goTo, so a ShowVerse that added its line without clearing
    // would leave it there twice and fail the exact comparison.
    reader.ShowVerse();
    EXPECT_EQ(display.text(), fixtureBook().verseLine(1, 9) + "\r\n");
    EXPECT_EQ(display.updateDepth(), 0);
    EXPECT_LE(display.repaintCount() - before, 2) << "the clear and one bracket";
}

TEST_F(ReaderFixture, randomStaysInsideTheBook)
{
    // A fixed seed gives the same draws on every run with the same C library, so a failure can be
    // repeated.
    std::srand(12345);
    for (int i = 0; i < 2000; ++i) {
        reader.random();
        const ReadingPosition p = reader.position();
        ASSERT_GE(p.CurrentChapter, 0);
        ASSERT_LE(p.CurrentChapter, 4);
        ASSERT_GE(p.CurrentVerse, 0);
        ASSERT_LE(p.CurrentVerse, 64);
    }
}

TEST_F(ReaderFixture, randomDrawsTheChapterFirst)
{
    std::srand(777);
    // Repeats by hand the two draws that random() must make after the same seed, chapter first and
    // then verse. An extra call to std::rand in between, or the other order, would shift the
    // sequence and break the match.
    const int chapter = std::rand() % 5;
    const int verse = std::rand() % 65;
    std::srand(777);
    reader.random();
    EXPECT_EQ(reader.position(), (ReadingPosition{chapter, verse}));
}

TEST_F(ReaderFixture, wholeBookKeepsThePosition)
{
    // Position {2, 30} is III,31. The step afterwards must give III,32, which shows that putting
    // the whole book on the display did not move the reader.
    reader.goTo({2, 30});
    reader.showWholeBook();
    EXPECT_EQ(display.lines().size(), 338u);
    reader.next(Sender::Window);
    EXPECT_EQ(shown(), "III,32");
}

// Which commands stop flash mode.
struct FlashStopCase
{
    const char *name;
    void (*command)(Reader &, ScriptedInputBox &);
    bool stops;
};

void PrintTo(const FlashStopCase &row, std::ostream *out)
{
    *out << row.name;
}

class FlashStopping : public ReaderFixture, public testing::WithParamInterface<FlashStopCase>
{
};

TEST_P(FlashStopping, followsTheSender)
{
    reader.goTo({0, 0});
    startFlash();
    // The timer is never advanced here, so no tick can step the reader; what flashing() reports
    // afterwards comes from the command alone.
    GetParam().command(reader, inputBox);
    EXPECT_EQ(reader.flashing(), !GetParam().stops);
}

// The rows draw a line that is easy to break: previous, random and select verse stop flash mode,
// while first, last and the whole book let it run. Next does either, depending on its sender.
const FlashStopCase flashStops[] = {
    {"next_as_a_menu_entry_its_shortcut_or_a_tool_button",
     [](Reader &r, ScriptedInputBox &) { r.next(Sender::Command); }, true},
    {"next_by_the_page_down_key", [](Reader &r, ScriptedInputBox &) { r.keyDown(vk::Next); },
     false},
    {"next_from_window_keys", [](Reader &r, ScriptedInputBox &) { r.next(Sender::Window); }, false},
    {"previous", [](Reader &r, ScriptedInputBox &) { r.previous(); }, true},
    {"random", [](Reader &r, ScriptedInputBox &) { r.random(); }, true},
    {"first", [](Reader &r, ScriptedInputBox &) { r.first(); }, false},
    {"last", [](Reader &r, ScriptedInputBox &) { r.last(); }, false},
    {"whole_book", [](Reader &r, ScriptedInputBox &) { r.showWholeBook(); }, false},
    {"select_verse_even_when_cancelled", [](Reader &r, ScriptedInputBox &) { r.selectVerse(); },
     true},
    {"flash_again_without_asking", [](Reader &r, ScriptedInputBox &) { r.flash(); }, true},
    {"three_key_jump",
     [](Reader &r, ScriptedInputBox &) {
         // Three digits name one chapter digit and two verse digits, so 3, 0, 7 means III,7.
         // pushKey fills the key buffer directly, without the stepping that keyDown does first.
         for (int key : {vk::Digit0 + 3, vk::Digit0, vk::Digit0 + 7})
             r.pushKey(key);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Commands, FlashStopping, testing::ValuesIn(flashStops),
                         quorvel::testing_support::CaseName());

TEST_F(ReaderFixture, flashAgainDoesNotAsk)
{
    startFlash();
    reader.flash();
    EXPECT_FALSE(reader.flashing());
    // The one question is the one startFlash answered; switching off must not add a second.
    EXPECT_EQ(inputBox.questions.size(), 1u);
}

// The Flash command's question and the speeds its answers give.
struct SpeedCase
{
    const char *name;
    // No value means the question was cancelled, which differs from an empty answer: a cancel
    // leaves flash mode off, while an empty answer starts it at the default speed of 31.
    std::optional<std::string> answer;
    bool starts;
    int speed;
};

void PrintTo(const SpeedCase &row, std::ostream *out)
{
    *out << row.name;
}

class FlashSpeeds : public ReaderFixture, public testing::WithParamInterface<SpeedCase>
{
};

TEST_P(FlashSpeeds, answerGivesTheSpeed)
{
    inputBox.answers.push_back(GetParam().answer);
    reader.flash();
    // Has to be an assertion, because the lines below read questions[0], which does not exist if
    // nothing was asked.
    ASSERT_EQ(inputBox.questions.size(), 1u);
    EXPECT_EQ(inputBox.questions[0].caption, "Flash interval");
    EXPECT_EQ(inputBox.questions[0].prompt, "Speed");
    EXPECT_EQ(inputBox.questions[0].initialAnswer, "31");
    EXPECT_EQ(reader.flashing(), GetParam().starts);
    EXPECT_EQ(reader.flashSpeed(), GetParam().speed);
}

// An accepted speed ends up between 1 and 1000: 0 and -20 are raised to 1, and 1001 is lowered to
// 1000. Text that is no number gives 31, and a leading $ marks hexadecimal, so "$10" is 16.
const SpeedCase speeds[] = {
    {"cancel_keeps_flash_off", std::nullopt, false, 31},
    {"a_number", "50", true, 50},
    {"zero_becomes_one", "0", true, 1},
    {"negative_becomes_one", "-20", true, 1},
    {"letters_give_the_default", "abc", true, 31},
    {"empty_gives_the_default", "", true, 31},
    {"hex", "$10", true, 16},
    {"the_slowest_speed_is_kept", "1000", true, 1000},
    {"a_slower_one_is_capped", "1001", true, 1000},
    {"the_largest_integer_is_capped", "2147483647", true, 1000},
};

INSTANTIATE_TEST_SUITE_P(Answers, FlashSpeeds, testing::ValuesIn(speeds),
                         quorvel::testing_support::CaseName());

TEST_F(ReaderFixture, flashPacesEachVerseByItsLength)
{
    reader.goTo({0, 0}); // "I,1.  x" is 7 characters, 9 with the line end
    startFlash("31");
    EXPECT_EQ(timer.interval(), 1000) << "the first start keeps the timer's interval";
    // The advances stop one millisecond short of the interval and then complete it, so a tick that
    // comes early is caught as well as one that comes late. The third verse, "I,3.  xxx", has 9 +
    // 2 characters and gets 11 * 31 = 341.
    timer.advance(999);
    EXPECT_EQ(shown(), "I,1");
    timer.advance(1);
    EXPECT_EQ(shown(), "I,2"); // "I,2.  xx": 8 + 2 characters
    EXPECT_EQ(timer.interval(), 10 * 31);
    timer.advance(309);
    EXPECT_EQ(shown(), "I,2");
    timer.advance(1);
    EXPECT_EQ(shown(), "I,3");
    EXPECT_EQ(timer.interval(), 11 * 31);
}

TEST_F(ReaderFixture, flashResumesWithTheLastInterval)
{
    reader.goTo({0, 0});
    startFlash("31");
    timer.advance(1000);
    // The tick has brought I,2, so the interval is 10 * 31 = 310. Had the restart at speed 5
    // computed it afresh, it would be 10 * 5 = 50.
    const int interval = timer.interval();
    reader.flash(); // off
    startFlash("5");
    EXPECT_EQ(timer.interval(), interval) << "not recomputed when flash starts";
}

TEST_F(ReaderFixture, intervalUpdatesOnlyWhileFlashing)
{
    reader.goTo({0, 0});
    // A value that no verse would give by accident: stepping to I,2 at speed 31 would set 310 if
    // the interval were updated with flash mode off.
    timer.setInterval(1234);
    reader.next(Sender::Window);
    EXPECT_EQ(timer.interval(), 1234);
}

TEST_F(ReaderFixture, wholeBookOnShowIsReplacedByTheNextTick)
{
    reader.goTo({1, 3});
    startFlash();
    reader.showWholeBook();
    EXPECT_TRUE(reader.flashing());
    // The tick steps on from the kept position II,4 and puts a single verse back in place of the
    // whole book.
    timer.advance(timer.interval());
    EXPECT_EQ(shown(), "II,5");
}

TEST_F(ReaderFixture, threeKeyJumpKeepsFlashing)
{
    reader.goTo({0, 0});
    startFlash();
    // Digits from the top row and the number pad mix freely in one group: 2, 1, 0 is chapter II,
    // verse 10. The tick afterwards must go on from the verse jumped to.
    for (int key : {vk::Digit0 + 2, vk::Numpad0 + 1, vk::Digit0})
        reader.pushKey(key);
    EXPECT_EQ(shown(), "II,10");
    EXPECT_TRUE(reader.flashing());
    timer.advance(timer.interval());
    EXPECT_EQ(shown(), "II,11");
}

// The window's key handler: which keys step, which stop flash mode, and what the key buffer
// holds afterwards. Every row starts with flash mode on.
struct KeyCase
{
    const char *name;
    ReadingPosition from;
    std::vector<int> keys;
    const char *shows;
    bool stillFlashing;
    // Filled from the oldest key onwards. A row that lists fewer than three keys leaves the
    // remaining places zero, and {} stands for an emptied buffer.
    std::array<int, 3> buffer;
};

void PrintTo(const KeyCase &row, std::ostream *out)
{
    *out << row.name;
}

class KeyDown : public ReaderFixture, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyDown, stepsThenFillsTheKeyBuffer)
{
    reader.goTo(GetParam().from);
    startFlash();
    for (const int key : GetParam().keys)
        reader.keyDown(key);
    EXPECT_EQ(shown(), GetParam().shows);
    EXPECT_EQ(reader.flashing(), GetParam().stillFlashing);
    EXPECT_EQ(reader.keyBuffer().contents(), GetParam().buffer);
}

// Turns a value from 0 to 9 into the key code of the top-row digit; no other range is checked.
constexpr int digit(int value)
{
    return vk::Digit0 + value;
}

// Keys step first and are buffered afterwards, so one key can do both. In the row with 1, Enter,
// 5, Enter moves III,5 to III,6 and then counts as tens digit 0, so the 5 completes 1, 0, 5 and
// jumps to I,5. The group 6, 1, 0 names no chapter: the position stays and the buffer is still
// emptied.
const KeyCase keyCases[] = {
    {"enter_steps_on_and_flash_keeps_running", {0, 0}, {vk::Enter}, "I,2", true, {vk::Enter}},
    {"space_steps_on", {0, 64}, {vk::Space}, "II,1", true, {vk::Space}},
    {"page_down_steps_on_and_wraps", {4, 64}, {vk::Next}, "I,1", true, {vk::Next}},
    {"page_up_steps_back_and_stops_flash", {0, 0}, {vk::Prior}, "V,65", false, {vk::Prior}},
    {"home_shows_the_first_verse", {3, 17}, {vk::Home}, "I,1", true, {vk::Home}},
    {"end_shows_the_last_verse", {1, 2}, {vk::End}, "V,65", true, {vk::End}},
    {"a_letter_only_waits_in_the_buffer",
     {2, 4},
     {vk::LetterA + 7},
     "III,5",
     true,
     {vk::LetterA + 7}},
    {"an_arrow_only_waits_in_the_buffer", {2, 4}, {vk::Down}, "III,5", true, {vk::Down}},
    {"three_digits_jump_and_empty_the_buffer",
     {0, 0},
     {digit(2), vk::Numpad0 + 6, digit(5)},
     "II,65",
     true,
     {}},
    {"a_stepping_key_then_counts_as_a_tens_digit_of_zero",
     {2, 4},
     {digit(1), vk::Enter, digit(5)},
     "I,5",
     true,
     {}},
    {"a_group_naming_no_verse_still_empties_the_buffer",
     {2, 4},
     {digit(6), digit(1), digit(0)},
     "III,5",
     true,
     {}},
    {"navigation_keys_wait_in_the_buffer_in_order",
     {2, 4},
     {vk::End, vk::Home},
     "I,1",
     true,
     {vk::End, vk::Home}},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyDown, testing::ValuesIn(keyCases),
                         quorvel::testing_support::CaseName());

// After the largest speed, flash mode switched off and on again moves on within minutes: the
// first advance comes after the interval the timer already has.
TEST(FlashInterval, aHugeSpeedLeavesNoVerseOnShowForMoreThanMinutes)
{
    MemoryDisplay display;
    ManualPacingTimer timer;
    ScriptedInputBox inputBox;
    RecordingMessageBox messageBox;
    Reader reader{BookText::compiledIn(), display, timer, inputBox, messageBox};
    // In milliseconds, 900000. The speed is capped at 1000 and BookTextTest.cpp holds a line to
    // 883 characters, so the longest interval can be (883 + 2) * 1000 = 885000, just below this
    // limit.
    constexpr int fifteenMinutes = 15 * 60 * 1000;

    reader.goTo({0, 0});
    inputBox.answers.push_back("2147483647");
    reader.flash();
    // This first tick comes after the interval the timer started with. The intervals measured in
    // the loop are those computed from a verse's length.
    timer.advance(timer.interval());
    int longest = 0;
    for (int verse = 1; verse < 5 * 65; ++verse) {
        longest = std::max(longest, timer.interval());
        timer.advance(timer.interval());
    }
    EXPECT_LE(longest, fifteenMinutes);

    reader.flash(); // off
    inputBox.answers.push_back("31");
    reader.flash();
    // The restart keeps the interval computed at speed 1000, so the first tick may take most of
    // the fifteen minutes. Once it comes, intervals are computed at speed 31 again.
    const ReadingPosition before = reader.position();
    timer.advance(fifteenMinutes);
    // Fifteen minutes at speed 31 can end on the first verse of another chapter.
    EXPECT_FALSE(reader.position() == before);
}

TEST(FlashInterval, neverOverflowsOrTurnsNegative)
{
    // The result is length times speed, with the speed held between 1 and 1000: 102 * 31 = 3162,
    // and 870 at speed 1001 gives 870 * 1000. INT_MAX * 1000 does not fit in an int, so the
    // product has to be formed in a wider type or checked first, and it ends at INT_MAX. Length 0
    // still gives 1, never a zero interval.
    struct Case
    {
        int length, speed, expected;
    } cases[] = {
        {102, 31, 3162},
        {100, 0, 100},
        {100, -7, 100},
        {100, INT_MIN, 100},
        {46000, INT_MAX, 46000000},
        {870, 1001, 870000},
        {INT_MAX, INT_MAX, INT_MAX},
        {0, 31, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(flashInterval(c.length, c.speed), c.expected) << c.length << " x " << c.speed;
}

TEST(ManualTimer, aDifferentIntervalRestartsTheCountTheSameDoesNot)
{
    ManualPacingTimer timer;
    int ticks = 0;
    timer.setTickHandler([&] { ++ticks; });
    timer.setEnabled(true);
    // Relies on the timer starting at 1000 milliseconds. Setting 1000 again keeps the 600 already
    // counted, so 400 more bring the first tick.
    timer.advance(600);
    timer.setInterval(1000); // the same value
    EXPECT_EQ(timer.elapsed(), 600);
    timer.advance(400);
    EXPECT_EQ(ticks, 1);
    timer.advance(600);
    timer.setInterval(800); // different: the count starts again
    EXPECT_EQ(timer.elapsed(), 0);
    // Had the change to 800 kept the earlier 600, a tick would come after 200 more. Counting from
    // zero, 799 is one short.
    timer.advance(799);
    EXPECT_EQ(ticks, 1);
    timer.advance(1);
    EXPECT_EQ(ticks, 2);
    timer.setEnabled(false);
    timer.advance(5000);
    EXPECT_EQ(ticks, 2);
}

// Select Verse: the question, and what each answer does to the position.
TEST_F(ReaderFixture, selectVerseAsksForAReference)
{
    // Lower-case numerals are accepted: "iii,7" leads to the same verse as "III,7".
    inputBox.answers.push_back("iii,7");
    reader.selectVerse();
    ASSERT_EQ(inputBox.questions.size(), 1u);
    EXPECT_EQ(inputBox.questions[0].caption, "Select Verse");
    EXPECT_EQ(inputBox.questions[0].prompt, "Verse");
    EXPECT_EQ(inputBox.questions[0].initialAnswer, "I,1");
    EXPECT_EQ(shown(), "III,7");
    EXPECT_TRUE(messageBox.notices.empty());
}

// A reference that names no verse stops there without a word: the position and the display stay
// as they were, like a cancel.
TEST_F(ReaderFixture, refusedReferencesChangeNothing)
{
    // One answer for each way to be refused: a cancel, a verse past 65, a chapter past V, a blank
    // before the comma, zero, a negative number and no comma at all.
    for (const std::optional<std::string> &answer :
         {std::optional<std::string>{}, std::optional<std::string>{"i,66"},
          std::optional<std::string>{"vi,5"}, std::optional<std::string>{"ii ,5"},
          std::optional<std::string>{"i,0"}, std::optional<std::string>{"i,-3"},
          std::optional<std::string>{"no comma"}}) {
        // Puts the reader back on II,2 for each answer, so one that wrongly moves it cannot hide
        // behind the next.
        reader.goTo({1, 1});
        const std::string before = display.text();
        inputBox.answers.push_back(answer);
        reader.selectVerse();
        EXPECT_EQ(reader.position(), (ReadingPosition{1, 1})) << answer.value_or("<cancel>");
        EXPECT_EQ(display.text(), before);
        EXPECT_TRUE(messageBox.notices.empty()) << answer.value_or("<cancel>");
    }
    reader.next(Sender::Window);
    EXPECT_EQ(shown(), "II,3") << "Next steps from the verse shown before";
}

// Find-next: the selection moves on, the end is announced, and the search wraps.
class FindNext : public ReaderFixture
{
protected:
    void SetUp() override
    {
        // The offsets in these tests come from this text. The first line has 22 characters and a
        // two-character line end, so the second starts at 24 and its "lamp" at 26.
        display.appendLine("The lamp and the river");
        display.appendLine("a lamp again; lamplight");
    }
};

TEST_F(FindNext, findsTwiceThenAnnouncesTheEndThenWraps)
{
    // The first option asks for whole words and the second for matching case. As whole words,
    // "lamp" is found at 4 and 26, and the start of "lamplight" at 38 is passed over.
    EXPECT_TRUE(reader.findNext("lamp", {true, false}));
    EXPECT_EQ(display.selStart(), 4);
    EXPECT_EQ(display.selLength(), 4);
    EXPECT_EQ(display.scrolledTo(), 4);
    EXPECT_TRUE(reader.findNext("lamp", {true, false}));
    EXPECT_EQ(display.selStart(), 26);
    EXPECT_FALSE(reader.findNext("lamp", {true, false}));
    ASSERT_EQ(messageBox.notices.size(), 1u);
    EXPECT_EQ(messageBox.notices[0].text, "End of document reached.");
    EXPECT_EQ(messageBox.notices[0].caption, "Quorvel");
    // After the notice the caret is back at 0 with nothing selected. That is what makes the next
    // search wrap to the first match.
    EXPECT_EQ(display.selStart(), 0);
    EXPECT_EQ(display.selLength(), 0);
    EXPECT_TRUE(reader.findNext("lamp", {true, false}));
    EXPECT_EQ(display.selStart(), 4);
}

TEST_F(FindNext, matchCaseAndWholeWordNarrowTheSearch)
{
    EXPECT_TRUE(reader.findNext("the", {false, false}));
    EXPECT_EQ(display.selStart(), 0);
    // The search goes on from the selection, so the caret returns to the top before each new set
    // of options. Ignoring case, "the" matches "The" at 0; matching case, it is first found at 13.
    // "light" occurs just as the tail of "lamplight", which is no whole word.
    display.setSelStart(0);
    EXPECT_TRUE(reader.findNext("the", {false, true}));
    EXPECT_EQ(display.selStart(), 13);
    display.setSelStart(0);
    EXPECT_FALSE(reader.findNext("light", {true, false}));
}

TEST_F(FindNext, aMatchAtTheVeryEndIsFoundThenTheEndIsAnnounced)
{
    const int lastLetter = display.textLength() - 3; // the 't' before the final line end
    EXPECT_TRUE(reader.findNext("t", {false, true}));
    // The assertion keeps the loop finite: if a search fails before the last letter is reached,
    // the test ends instead of repeating for ever.
    while (display.selStart() != lastLetter)
        ASSERT_TRUE(reader.findNext("t", {false, true}));
    EXPECT_FALSE(reader.findNext("t", {false, true}));
    EXPECT_EQ(messageBox.notices.size(), 1u);
    EXPECT_TRUE(reader.findNext("t", {false, true}));
    EXPECT_EQ(display.selStart(), 13) << "wrapped to the first match";
}

TEST_F(ReaderFixture, findWhileFlashingSearchesOnlyTheVerseTheTickBrought)
{
    reader.goTo({0, 0});
    startFlash();
    reader.showWholeBook();
    // The whole book holds "II," and the search finds it. After the tick the display holds "I,2.
    // xx" alone, so the same search fails, and its notice must not stop flash mode.
    EXPECT_TRUE(reader.findNext("II,", {false, true}));
    timer.advance(timer.interval());
    EXPECT_EQ(shown(), "I,2");
    EXPECT_FALSE(reader.findNext("II,", {false, true}));
    EXPECT_TRUE(reader.flashing());
}

} // namespace

// What a listener hears: every verse that comes on show, once and in full, beginning with its
// reference; the whole book by name only; flash mode going on and off.
struct AnnouncementCase
{
    const char *name;
    void (*command)(Reader &, ScriptedInputBox &, ManualPacingTimer &);
    // Expected in the order spoken; an empty list means the command must be silent.
    std::vector<std::string> heard;
};

void PrintTo(const AnnouncementCase &row, std::ostream *out)
{
    *out << row.name;
}

class Announcements : public ReaderFixture, public testing::WithParamInterface<AnnouncementCase>
{
protected:
    MemoryAnnouncer announcer;
};

TEST_P(Announcements, sayWhatCameOnShow)
{
    reader.setAnnouncer(&announcer);
    reader.goTo({2, 5});
    // Drops what goTo said about III,6, so the list compared below holds the command's own
    // announcements.
    announcer.clear();
    GetParam().command(reader, inputBox, timer);
    EXPECT_EQ(announcer.said(), GetParam().heard);
}

const AnnouncementCase announcementCases[] = {
    {"a_step_forward_says_the_next_verse_in_full",
     [](Reader &r, ScriptedInputBox &, ManualPacingTimer &) { r.next(Sender::Command); },
     {"III,7.  xxxxxxx"}},
    {"a_step_back_says_the_verse_before",
     [](Reader &r, ScriptedInputBox &, ManualPacingTimer &) { r.previous(); },
     {"III,5.  xxxxx"}},
    {"three_digits_say_the_verse_they_name",
     [](Reader &r, ScriptedInputBox &, ManualPacingTimer &) {
         // The first two digits wait in the buffer without a word, and the third completes I,12
         // and is the one that speaks.
         for (int key : {vk::Digit0 + 1, vk::Digit0 + 1, vk::Digit0 + 2})
             r.keyDown(key);
     },
     {"I,12.  xxxxxxxxxxxx"}},
    {"an_answered_select_verse_says_the_verse",
     [](Reader &r, ScriptedInputBox &box, ManualPacingTimer &) {
         box.answers.push_back("v,1");
         r.selectVerse();
     },
     {"V,1.  x"}},
    {"a_refused_reference_says_nothing",
     [](Reader &r, ScriptedInputBox &box, ManualPacingTimer &) {
         box.answers.push_back("VI,1");
         r.selectVerse();
     },
     {}},
    {"a_key_that_moves_nothing_says_nothing",
     [](Reader &r, ScriptedInputBox &, ManualPacingTimer &) { r.keyDown(vk::Down); },
     {}},
    {"the_whole_book_is_named_not_read_out",
     [](Reader &r, ScriptedInputBox &, ManualPacingTimer &) { r.showWholeBook(); },
     {"The whole book: Vashendral"}},
    {"flash_says_it_is_on_then_each_verse_a_tick_brings",
     [](Reader &r, ScriptedInputBox &box, ManualPacingTimer &timer) {
         box.answers.push_back("2");
         r.flash();
         // The interval is read anew for each tick because it changes: the first tick uses the
         // timer's starting value, and the next comes after (15 + 2) * 2 = 34 milliseconds, the
         // length of III,7 with its line end times speed 2.
         timer.advance(timer.interval());
         timer.advance(timer.interval());
     },
     {"Flash on", "III,7.  xxxxxxx", "III,8.  xxxxxxxx"}},
    {"flash_again_says_it_is_off",
     [](Reader &r, ScriptedInputBox &box, ManualPacingTimer &) {
         box.answers.push_back("2");
         r.flash();
         r.flash();
     },
     {"Flash on", "Flash off"}},
    {"a_step_that_stops_flash_says_so_before_the_verse",
     [](Reader &r, ScriptedInputBox &box, ManualPacingTimer &) {
         box.answers.push_back("2");
         r.flash();
         // Flash mode has to go off before the verse is shown, or the listener would hear the two
         // in the wrong order.
         r.next(Sender::Command);
     },
     {"Flash on", "Flash off", "III,7.  xxxxxxx"}},
    {"a_cancelled_flash_says_nothing",
     [](Reader &r, ScriptedInputBox &, ManualPacingTimer &) { r.flash(); },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Reading, Announcements, testing::ValuesIn(announcementCases),
                         quorvel::testing_support::CaseName());

TEST_F(ReaderFixture, thePlaceNamesTheVerseOrTheWholeBook)
{
    MemoryAnnouncer announcer;
    reader.setAnnouncer(&announcer);
    // The place counts from one, so {2, 6} is III,7. It names the whole book while that is on
    // show, and the step afterwards gives III,8 from the position kept underneath.
    reader.goTo({2, 6});
    EXPECT_EQ(announcer.place(), "Verse III,7");
    reader.showWholeBook();
    EXPECT_EQ(announcer.place(), "The whole book");
    reader.next(Sender::Window);
    EXPECT_EQ(announcer.place(), "Verse III,8");
}

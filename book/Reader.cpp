// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reader.h"

#include "IntegerReading.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace quorvel {

namespace {
// Positions count from zero, so the highest index is one below each count. next() and previous()
// wrap at these bounds.
constexpr int lastChapter = BookText::chapterCount - 1;
constexpr int lastVerse = BookText::versesPerChapter - 1;
} // namespace

int flashInterval(int textLength, int flashSpeed)
{
    // The product is formed in 64 bits, since a very long text times 1000 would overflow an int.
    // 120 characters at speed 31 give 3720 ms.
    const std::int64_t product =
        std::int64_t{std::max(textLength, 0)} * std::clamp(flashSpeed, 1, Reader::maxFlashSpeed);
    // An empty text makes the product 0; it is raised to 1 ms so the timer is not handed a zero
    // interval.
    return static_cast<int>(std::clamp<std::int64_t>(product, 1, PacingTimer::maxInterval));
}

void seedRandomGenerator()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

Reader::Reader(const BookText &book, Display &display, PacingTimer &timer, InputBox &inputBox,
               MessageBox &messageBox)
    : m_book(book), m_display(display), m_timer(timer), m_inputBox(inputBox),
      m_messageBox(messageBox)
{
    // The handler holds a bare this, so the timer must not tick once the reader is gone.
    m_timer.setTickHandler([this] { tick(); });
}

void Reader::ShowVerse()
{
    m_display.clear();
    {
        // The inner block ends the bracket's life before the flash interval is worked out.
        UpdateBracket bracket(m_display);
        m_display.appendLine(m_book.verseLine(m_position.CurrentChapter, m_position.CurrentVerse));
    }
    // Comes after the append because the interval depends on the length of the text now on
    // display.
    UpdateFlashInterval();
    // The line begins with its reference, so the listener hears where they are first.
    const std::string &line = m_book.verseLine(m_position.CurrentChapter, m_position.CurrentVerse);
    // The place is what precedes the first full stop: a line starting "III,7." gives "Verse
    // III,7". Without a full stop it is the whole line.
    if (m_announcer)
        m_announcer->setPlace("Verse " + line.substr(0, line.find('.')));
    announce(line);
}

void Reader::StopFlash()
{
    // Returning early keeps "Flash off" from being announced when flash mode was not running.
    if (!m_timer.enabled())
        return;
    m_timer.setEnabled(false);
    announce("Flash off");
}

void Reader::announce(std::string_view text)
{
    if (m_announcer)
        m_announcer->announce(text);
}

void Reader::UpdateFlashInterval()
{
    if (m_timer.enabled())
        m_timer.setInterval(flashInterval(m_display.textLength(), m_flashSpeed));
}

void Reader::next(Sender sender)
{
    // Ticks arrive here as the window; stopping for them would end flash mode at its first
    // advance.
    if (sender != Sender::Window && flashing())
        StopFlash();
    if (m_position.CurrentVerse < lastVerse) {
        ++m_position.CurrentVerse;
    } else {
        m_position.CurrentVerse = 0;
        // The last verse of the last chapter is followed by the first verse of the first.
        m_position.CurrentChapter =
            m_position.CurrentChapter < lastChapter ? m_position.CurrentChapter + 1 : 0;
    }
    ShowVerse();
}

void Reader::previous()
{
    if (flashing())
        StopFlash();
    if (m_position.CurrentVerse > 0) {
        --m_position.CurrentVerse;
    } else {
        m_position.CurrentVerse = lastVerse;
        m_position.CurrentChapter =
            m_position.CurrentChapter > 0 ? m_position.CurrentChapter - 1 : lastChapter;
    }
    ShowVerse();
}

void Reader::first()
{
    // Flash mode is not stopped here: it carries on from the new verse, with the interval
    // ShowVerse sets for it.
    goTo({0, 0});
}

void Reader::last()
{
    goTo({lastChapter, lastVerse});
}

void Reader::random()
{
    if (flashing())
        StopFlash();
    // Two draws, chapter first.
    const int chapter = std::rand() % BookText::chapterCount;
    // A remainder runs from 0 to one below the count, so both draws are valid zero-based indexes.
    const int verse = std::rand() % BookText::versesPerChapter;
    goTo({chapter, verse});
}

void Reader::goTo(ReadingPosition position)
{
    // No range check is made here; callers must pass a position inside the book.
    m_position = position;
    ShowVerse();
}

void Reader::selectVerse()
{
    // Stopping before the question keeps ticks from moving the verse while the box is open. Flash
    // mode stays off even if the person cancels.
    if (flashing())
        StopFlash();
    const auto answer = m_inputBox.ask("Select Verse", "Verse", "I,1");
    if (!answer)
        return;
    if (const auto target = parseVerseReference(*answer))
        goTo(*target);
}

void Reader::pushKey(int keyCode)
{
    if (const auto target = m_keyBuffer.push(keyCode))
        goTo(*target);
}

void Reader::keyDown(int virtualKey)
{
    switch (virtualKey) {
    case vk::Enter:
    case vk::Space:
    case vk::Next:
        next(Sender::Window);
        break;
    case vk::Prior:
        previous();
        break;
    case vk::End:
        last();
        break;
    case vk::Home:
        first();
        break;
    default:
        break;
    }
    // One key can move the reader twice. After 3 and 1, Space first steps on, then completes the
    // group 3-1-0 and jumps to III,10.
    pushKey(virtualKey);
}

void Reader::flash()
{
    if (flashing()) {
        StopFlash();
        return;
    }
    const auto answer = m_inputBox.ask("Flash interval", "Speed", "31");
    if (!answer)
        return;
    // Below 1 the product would be no pace at all, or a negative one.
    m_flashSpeed = std::clamp(readInteger(*answer).value_or(defaultFlashSpeed), 1, maxFlashSpeed);
    // The first advance comes after the interval the timer already has.
    m_timer.setEnabled(true);
    // The speed just chosen first counts when the next ShowVerse computes an interval from it.
    announce("Flash on");
}

void Reader::tick()
{
    next(Sender::Window);
}

void Reader::showWholeBook()
{
    m_book.ShowWholeBook(m_display);
    // Read out in full it would run for an hour: the listener hears what it is and where it
    // starts, and reads on with the screen reader's own commands.
    if (m_announcer)
        m_announcer->setPlace("The whole book");
    announce("The whole book: " + std::string(BookText::title));
}

bool Reader::findNext(const std::string &what, FindOptions options)
{
    // Starting one past the selected match avoids finding it again, yet still finds overlaps: "aa"
    // in "aaa" is found at 0, then at 1.
    if (m_display.selLength() > 0)
        m_display.setSelStart(m_display.selStart() + 1);
    const int found =
        m_display.findText(what, m_display.selStart(), m_display.textLength(), options);
    if (found < 0) {
        m_messageBox.show("End of document reached.", "Quorvel");
        m_display.setSelStart(0);
        return false;
    }
    m_display.setSelStart(found);
    m_display.setSelLength(static_cast<int>(what.size()));
    m_display.scrollCaretIntoView();
    return true;
}

} // namespace quorvel

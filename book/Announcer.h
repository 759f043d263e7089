// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader says aloud for a reader who listens through a screen reader: each verse that
// comes on show, the whole book, flash mode going on and off. How the words get there is left to
// the implementation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class Announcer
{
public:
    virtual ~Announcer() = default;

    // Says the text, cutting off an earlier announcement still being spoken where it can.
    virtual void announce(std::string_view text) = 0;
    // Names what is on show ("Verse III,7", "The whole book"), for a screen reader asked where
    // the reader is; not spoken by itself.
    virtual void setPlace(std::string_view place) = 0;
};

// Keeps what was said, in order, as a transcript to read back.
class MemoryAnnouncer final : public Announcer
{
public:
    void announce(std::string_view text) override { m_said.emplace_back(text); }
    void setPlace(std::string_view place) override { m_place = place; }

    const std::vector<std::string> &said() const { return m_said; }
    const std::string &place() const { return m_place; }
    void clear() { m_said.clear(); }

private:
    std::vector<std::string> m_said;
    std::string m_place;
};

} // namespace quorvel

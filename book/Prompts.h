// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two small questions the reader asks people: a line of text, and an acknowledged notice.
// How they look is the window's business.
#pragma once

#include <optional>
#include <string>

namespace quorvel {

class InputBox
{
public:
    virtual ~InputBox() = default;
    // The answer, or nothing when the person cancels.
    virtual std::optional<std::string> ask(const std::string &caption, const std::string &prompt,
                                           const std::string &initialAnswer) = 0;
};

class MessageBox
{
public:
    virtual ~MessageBox() = default;
    // A notice with one OK button; returns when it is acknowledged.
    virtual void show(const std::string &text, const std::string &caption) = 0;
};

} // namespace quorvel

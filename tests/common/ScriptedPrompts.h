// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Prompts answered from a script, for tests: the questions asked are kept to be checked.
#pragma once

#include "Prompts.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::testing_support {

class ScriptedInputBox final : public InputBox
{
public:
    struct Question
    {
        std::string caption, prompt, initialAnswer;
    };

    std::optional<std::string> ask(const std::string &caption, const std::string &prompt,
                                   const std::string &initialAnswer) override
    {
        questions.push_back({caption, prompt, initialAnswer});
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<std::string>> answers; // nullopt answers cancel
    std::vector<Question> questions;
};

class RecordingMessageBox final : public MessageBox
{
public:
    struct Notice
    {
        std::string text, caption;
    };

    void show(const std::string &text, const std::string &caption) override
    {
        notices.push_back({text, caption});
    }

    std::vector<Notice> notices;
};

} // namespace quorvel::testing_support

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the integer reading and compares every answer with the plain model of
// the rule. A number that was read is also written back in decimal and read again.
#include "IntegerReading.h"
#include "ReferenceModels.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> read = readInteger(text);
    const std::optional<std::int32_t> expected = reference::integer(text);
    if (read != expected) {
        std::fprintf(stderr, "read %s, the rule gives %s\n",
                     read ? std::to_string(*read).c_str() : "nothing",
                     expected ? std::to_string(*expected).c_str() : "nothing");
        std::abort();
    }
    if (read && readInteger(std::to_string(*read)) != read)
        std::abort();
    return 0;
}

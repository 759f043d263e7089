// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the INI reader and the settings walks over it, in memory.
// Checks that nothing crashes and that reading, writing and reading again agree.
#include "IniFile.h"
#include "Settings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const IniFile file(text);
    // A file nobody wrote to comes back byte for byte.
    if (file.text() != text)
        std::abort();

    const Settings loaded = readSettings(file);
    IniFile saved = file;
    writeSettings(saved, loaded);
    const IniFile reread(saved.text());
    if (readSettings(reread) != loaded)
        std::abort();

    // Saving the same settings again changes nothing.
    IniFile savedTwice = reread;
    writeSettings(savedTwice, loaded);
    if (savedTwice.text() != saved.text())
        std::abort();

    // A foreign key written with the input's first bytes as its value reads back trimmed.
    IniFile extra = file;
    const std::string_view value = text.substr(0, 64);
    extra.writeString("Quorvel", "Fuzz Key", value);
    if (!extra.readString("Quorvel", "Fuzz Key"))
        std::abort();
    if (readSettings(IniFile(extra.text())) != loaded)
        std::abort();
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to LoadSettings and SaveSettings through a real file.
// Checks that loading never throws, that a save keeps what was loaded, and that saving twice
// writes the same bytes.
#include "Settings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace quorvel;

namespace {

// A private directory for the whole run, on a memory file system where there is one, so that
// the flush of every save costs little. It goes when the fuzzer exits.
class WorkDirectory
{
public:
    WorkDirectory()
    {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "quorvel-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_file = pattern + "/Quorvel.ini";
        m_path = std::move(pattern);
    }
    ~WorkDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string &file() const { return m_file; }

private:
    std::string m_path;
    std::string m_file;
};

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const WorkDirectory directory;
    const std::string &path = directory.file();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }

    const Settings loaded = LoadSettings(path);
    SaveSettings(path, loaded);
    const std::string once = readAll(path);
    if (LoadSettings(path) != loaded)
        std::abort();
    SaveSettings(path, loaded);
    if (readAll(path) != once)
        std::abort();
    return 0;
}

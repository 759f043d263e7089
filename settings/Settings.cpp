// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "AtomicReplace.h"
#include "IntegerReading.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <type_traits>
#include <unistd.h>
#include <variant>
#include <vector>

namespace quorvel {

namespace {

// Colours and integers are both read and written as decimal 32-bit integers.
static_assert(std::is_same_v<Color, int>);

// A field of Settings; its type is the value's kind: integer or colour, boolean, string.
using Field = std::variant<int Settings::*, bool Settings::*, std::string Settings::*>;

// Ties a key's name in the file to the member of Settings that holds its value. The kind of member
// pointer in the field also decides how the text is read and written.
struct Key
{
    std::string_view name;
    Field field;
};

// Every key once, in the order they are read. Defaults are those of Settings itself.
constexpr std::array<Key, 13> keys = {{
    {"Color", &Settings::color},
    {"Font Color", &Settings::fontColor},
    {"Font Name", &Settings::fontName},
    {"Font Size", &Settings::fontSize},
    {"Bold", &Settings::bold},
    {"Tool Bar", &Settings::toolBar},
    {"Status Bar", &Settings::statusBar},
    {"Italic", &Settings::italic},
    {"Height", &Settings::height},
    {"Width", &Settings::width},
    {"Top", &Settings::top},
    {"Left", &Settings::left},
    {"Stay on Top", &Settings::stayOnTop},
}};

// The order in which a save sets the keys. It shows only where keys are missing, since a missing
// key is added at the end of its section, while one already in the file keeps its line.
constexpr std::array<Field, keys.size()> saveOrder = {
    &Settings::color,     &Settings::fontColor, &Settings::fontName,  &Settings::fontSize,
    &Settings::height,    &Settings::width,     &Settings::top,       &Settings::left,
    &Settings::stayOnTop, &Settings::toolBar,   &Settings::statusBar, &Settings::bold,
    &Settings::italic,
};

// Variants compare equal only when both the kind and the member pointer match, so two integer
// fields are never confused. The result is null for a field without a key, and writeSettings
// dereferences it unchecked, relying on the static_assert below.
constexpr const Key *keyFor(const Field &field)
{
    for (const Key &key : keys) {
        if (key.field == field)
            return &key;
    }
    return nullptr;
}

constexpr bool saveOrderHasEveryKeyOnce()
{
    for (const Key &key : keys) {
        int seen = 0;
        for (const Field &field : saveOrder)
            seen += field == key.field ? 1 : 0;
        if (seen != 1)
            return false;
    }
    return true;
}
// Both arrays have the same length and the keys name distinct fields, so finding each key's field
// exactly once leaves no slot for a field without a key. A key added to only one of the arrays
// stops the build here.
static_assert(saveOrderHasEveryKeyOnce());

// A missing key, or a number that cannot be read, leaves the field as it was, which for
// readSettings is its default.
void readKey(const IniFile &file, const Key &key, Settings &settings)
{
    const std::optional<std::string> text = file.readString(settingsSection, key.name);
    if (!text)
        return;
    // Strings are taken before any number is tried, so a face name made of digits stays text. A
    // key that is present but empty gives an empty string, not the default.
    if (const auto *field = std::get_if<std::string Settings::*>(&key.field)) {
        settings.*(*field) = *text;
        return;
    }
    const std::optional<std::int32_t> number = readInteger(*text);
    if (!number)
        return;
    // For a boolean any number but 0 counts as true: "2" reads as true and is saved again as "1".
    if (const auto *field = std::get_if<int Settings::*>(&key.field))
        settings.*(*field) = *number;
    else if (const auto *flag = std::get_if<bool Settings::*>(&key.field))
        settings.*(*flag) = *number != 0;
}

std::string valueText(const Field &field, const Settings &settings)
{
    return std::visit(
        [&](auto member) -> std::string {
            const auto &value = settings.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>)
                return value;
            else if constexpr (std::is_same_v<Value, bool>)
                return value ? "1" : "0";
            else
                return std::to_string(value);
        },
        field);
}

std::string fullPath(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error || path.empty() ? path : absolute.string();
}

// An empty directory gives the bare name, relative to the current directory; adding the slash
// regardless would point at the root.
std::string joined(const std::string &directory, std::string_view name)
{
    if (directory.empty())
        return std::string(name);
    if (directory.back() == '/')
        return directory + std::string(name);
    return directory + "/" + std::string(name);
}

} // namespace

SettingsWriteError::SettingsWriteError(const std::string &fullPath, std::error_code reason)
    : std::runtime_error("Unable to write to " + fullPath), m_path(fullPath), m_reason(reason)
{}

Settings readSettings(const IniFile &file)
{
    Settings settings;
    for (const Key &key : keys)
        readKey(file, key, settings);
    return settings;
}

void writeSettings(IniFile &file, const Settings &settings)
{
    for (const Field &field : saveOrder)
        file.writeString(settingsSection, keyFor(field)->name, valueText(field, settings));
}

Settings LoadSettings(const std::string &path)
{
    try {
        return readSettings(IniFile::readFile(path));
    } catch (const std::exception &) {
        // An unreadable file is no worse than a missing one: the reader starts with its defaults.
        return Settings();
    }
}

// The file is read before directories are made, so a refused read creates nothing. A missing file
// reads as empty and is then created with all the keys. Only system errors become
// SettingsWriteError; other exceptions pass through unchanged.
void SaveSettings(const std::string &path, const Settings &settings)
{
    try {
        // Reading first keeps every line this save does not write; a file that exists but cannot
        // be read is refused rather than overwritten with our keys alone.
        IniFile file = IniFile::readFile(path);
        writeSettings(file, settings);
        createParentDirectories(path);
        file.writeFile(path);
    } catch (const std::system_error &error) {
        throw SettingsWriteError(fullPath(path), error.code());
    }
}

// Judges by the text of the path alone, without looking at the disk or following links:
// "/usr/local/bin" counts, "/usr/../home/x" becomes "/home/x" and does not. Relative and empty
// paths never count.
bool isSystemFolder(const std::string &dir)
{
    const std::filesystem::path path = std::filesystem::path(dir).lexically_normal();
    if (!path.is_absolute())
        return false;
    // The first element of an absolute path is the root "/" itself, so the second is the top
    // directory to compare.
    auto part = path.begin();
    if (part == path.end() || ++part == path.end())
        return false; // the root directory itself
    static constexpr std::array<std::string_view, 9> systemTrees = {
        "usr", "bin", "sbin", "lib", "lib32", "lib64", "libx32", "libo32", "opt"};
    const std::string top = part->string();
    return std::find(systemTrees.begin(), systemTrees.end(), top) != systemTrees.end();
}

std::string settingsFilePath(const std::string &executableDir, const std::string &xdgConfigHome,
                             const std::string &home,
                             const std::function<bool(const std::string &dir)> &acceptsNewFiles)
{
    constexpr std::string_view fileName = "Quorvel.ini";
    const bool systemFolder = isSystemFolder(executableDir);
    // A system folder is passed over even when it is writable, as it is for root. The empty
    // directory is tested as ".", the place a bare file name leads to.
    if (!systemFolder && acceptsNewFiles(executableDir.empty() ? "." : executableDir))
        return joined(executableDir, fileName);
    // Only an absolute XDG_CONFIG_HOME counts; a relative one would depend on the current
    // directory.
    std::string configHome;
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/')
        configHome = xdgConfigHome;
    else if (!home.empty())
        configHome = joined(home, ".config");
    else if (systemFolder)
        configHome = "/.config";
    else
        return joined(executableDir, fileName); // nowhere better; a save will say what failed
    // With "/usr/bin", no XDG_CONFIG_HOME and home "/home/u" this gives
    // "/home/u/.config/Quorvel/Quorvel.ini".
    return joined(joined(configHome, "Quorvel"), fileName);
}

std::string settingsFilePath(const std::string &executableDir)
{
    // Unset and empty variables come out alike; a std::string must not be built from the null that
    // getenv returns.
    const auto environment = [](const char *name) {
        const char *value = std::getenv(name);
        return std::string(value ? value : "");
    };
    std::string home = environment("HOME");
    if (home.empty()) {
        // A service or a cleared environment may leave HOME unset; the user still has a home.
        const long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf gives -1 when the system names no limit, hence the fixed size instead.
        std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
        passwd entry{};
        passwd *found = nullptr;
        // getpwuid_r returns 0 also when the user has no entry, leaving found null, so both are
        // tested. pw_dir points into the buffer and is copied while that still exists.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir)
            home = found->pw_dir;
    }
    // Creating a file in a directory takes both write and search permission on it.
    return settingsFilePath(
        executableDir, environment("XDG_CONFIG_HOME"), home,
        [](const std::string &dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; });
}

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's settings: what it remembers between runs, their defaults, and the file that holds
// them. What the font and colours look like is Look's business; the window applies the rest.
//
// Where the file lives: "Quorvel.ini" in the executable's directory, so that a copy of the program
// carries its settings with it. When that directory is one of the system's own (see
// isSystemFolder), or does not accept new files, the file is "Quorvel/Quorvel.ini" under the
// user's configuration directory ($XDG_CONFIG_HOME, or ~/.config when that is unset or not
// absolute), and saving creates the "Quorvel" directory. A system folder is never used, even by
// the superuser, who may write there: the package manager owns it and the file would outlive the
// package. A file already lying in an unwritable executable directory is not used either: the file
// is replaced on every save through a temporary file beside it, which such a directory refuses,
// so it could be read but never saved.
#pragma once

#include "Color.h"
#include "Font.h"
#include "IniFile.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quorvel {

struct Settings
{
    Color color = 0;                       // "Color": the display's background (black)
    Color fontColor = 255;                 // "Font Color": pure red
    std::string fontName{defaultFontName}; // "Font Name"
    int fontSize = defaultFontSize;        // "Font Size", points
    bool bold = false;                     // "Bold"
    bool toolBar = true;                   // "Tool Bar": the tool bar is shown
    bool statusBar = true;                 // "Status Bar": the status bar is shown
    bool italic = false;                   // "Italic"
    int height = 200;                      // "Height": the main window, pixels
    int width = 200;                       // "Width"
    int top = 2;                           // "Top": screen coordinates
    int left = 2;                          // "Left"
    bool stayOnTop = true;                 // "Stay on Top": the window stays above others

    bool operator==(const Settings &) const = default;
};

// The section that holds every key.
inline constexpr std::string_view settingsSection = "Quorvel";

// A save the system refused. The message is "Unable to write to " and the file's full path.
class SettingsWriteError : public std::runtime_error
{
public:
    SettingsWriteError(const std::string &fullPath, std::error_code reason);

    const std::string &path() const { return m_path; }
    // Why the system refused, for whoever wants more than the message.
    std::error_code reason() const { return m_reason; }

private:
    std::string m_path;
    std::error_code m_reason;
};

// Reads every key; each missing or unreadable key, or a missing or unreadable file, gives the
// default. Integers go through readInteger; a boolean is true for any integer but 0; sizes and
// positions come as they are written, even zero or negative, for the window to clamp. Only a
// regular file is read, and only its first IniFile::maxFileSize bytes (see IniFile::readFile):
// a pipe, a device or a huge file never holds up the start.
Settings LoadSettings(const std::string &path);

// Writes every key into the file, keeping every other line of it, and replaces the file in one
// step: on failure SettingsWriteError is thrown and the old file is left byte for byte. Missing
// parent directories are created. A file that is not a regular file, or one too large to have
// been read whole, is never replaced: SettingsWriteError.
void SaveSettings(const std::string &path, const Settings &settings);

// The same two walks over a file already in memory.
Settings readSettings(const IniFile &file);
void writeSettings(IniFile &file, const Settings &settings);

// Whether an absolute directory lies in a tree the file system hierarchy keeps for installed
// software, read-only while programs run: /usr (with /usr/local, which the administrator's own
// installs share with it), /bin, /sbin and /lib* (where /usr is not merged into the root), and
// /opt, whose packages keep their changing data in /var/opt and /etc/opt. Judged by the path's
// words alone, after "." and ".." are resolved; a relative path is no system folder.
bool isSystemFolder(const std::string &dir);

// Where the settings file lives, from what the caller found out (see the top of this file).
// executableDir: the directory of the running executable. xdgConfigHome: that environment
// variable, empty when unset. home: the user's home directory, empty when none is known.
// acceptsNewFiles: whether a directory would let this process create and rename files in it;
// it is asked only of an executable directory that is no system folder. With no home known the
// file stays beside an executable of its own folder (a save then says what failed); a system
// folder's reader takes the root directory for the home, as Qt does.
std::string settingsFilePath(const std::string &executableDir, const std::string &xdgConfigHome,
                             const std::string &home,
                             const std::function<bool(const std::string &dir)> &acceptsNewFiles);

// The same, asking the environment and the file system of this process; the home is $HOME, or
// the user's entry in the password database when that is unset.
std::string settingsFilePath(const std::string &executableDir);

} // namespace quorvel

// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Replaces a file's content in one step, so that a crash, a full disk or a kill at any moment
// leaves either the old file or the new one whole. What goes into the file is the caller's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvel {

// The reason given for a path that names a device, a pipe or a socket where a regular file is
// wanted. Its message is "Not a regular file".
std::error_code notRegularFileError();

// Writes the content to a temporary file in the target's folder, flushes it to the disk, gives it
// the old file's permissions and owner, and renames it over the target.
//
// Only a regular file is ever replaced. A symbolic link is followed (link after link) to a
// regular file, which is replaced while the link stays, or to a name that does not exist yet,
// which is created. Anything else at the end of the links (a directory, a device, a pipe, a
// socket) is refused and left untouched, and so is a regular file this process may not write
// (for the superuser, which may write anything: one without any write permission bit).
//
// On failure nothing of this save stays on the disk, the target is left as it was and
// std::system_error is thrown, its message being the path as given followed by the system's
// reason ("/home/ann/book.txt: No space left on device"): never the temporary file's name.
void replaceFileContents(const std::string &path, std::string_view contents);

// The same, for content that another writer puts into the file: write is given the temporary
// file's path, opens the file by that name, fills and closes it, and throws to abandon the save
// (the exception passes on, and nothing of the save stays on the disk).
void replaceFileWith(const std::string &path,
                     const std::function<void(const std::string &temporaryPath)> &write);

// The temporary file a save of this target writes first: a fixed, short name in the same folder
// (".quorvel-" and eight hex digits from the target's name, 21 bytes), so that any name a folder
// accepts can be saved, and a file left behind by a save that was killed is found and removed by
// the next save of the same target. target is the file finally replaced, after links.
//
// Each save holds an exclusive flock() on its temporary file from creating it to renaming it. A
// later save that finds the name taken can therefore tell a live save (the lock is held: it
// writes its own file under a longer, unique name instead, and never touches the other one) from
// a leftover (the lock is free: the file is removed and the name taken afresh).
std::string temporaryPathFor(const std::string &target);

// Creates the missing directories of the path's parent, new ones readable only by their owner.
// Throws std::system_error when one cannot be created.
void createParentDirectories(const std::string &path);

} // namespace quorvel

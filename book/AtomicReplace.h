// Replaces a file's content in one step, so that a crash, a full disk or a kill at any moment
// leaves either the old file or the new one whole. What goes into the file is the caller's.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Writes the content to a new temporary file beside the target (named after the target and this
// process's id), flushes it to the disk, gives it the old file's permissions and owner, and
// renames it over the target. A symbolic link is followed, so the file it points to is replaced
// and the link stays. On failure the temporary file is removed, the target is left as it was and
// std::system_error is thrown.
void replaceFileContents(const std::string &path, std::string_view contents);

// Creates the missing directories of the path's parent, new ones readable only by their owner.
// Throws std::system_error when one cannot be created.
void createParentDirectories(const std::string &path);

} // namespace quorvel

// Replaces a file's content all at once: the old file stays whole until the new one is complete.
// What goes into the file is the caller's business.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Writes `content` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`. On any failure the temporary file is removed, `path` is left as it was, and a
// std::runtime_error says which file could not be written and why.
void writeFileAtomically(const std::string &path, std::string_view content);

} // namespace quorvel

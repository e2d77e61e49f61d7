// atomic_file.h -- whole-file reads with a size limit, and writes that replace a file in one step
// so a crash or a full disk never leaves it empty or cut short.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tilvora {

// The bytes of a regular file of at most maxBytes; nothing when it is missing, not a regular file,
// unreadable or larger than the limit.
std::optional<std::string> readFileLimited(const std::string& path, std::size_t maxBytes);

// Writes bytes to a fresh temporary file beside path, flushes it to disk and renames it over path.
// On any failure the temporary file is removed, the old file is left as it was and false returned.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace tilvora

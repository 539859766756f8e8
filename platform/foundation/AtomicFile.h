#pragma once
// Whole-file reads and writes for small stores. A write goes to a temporary file in the same
// directory, is synced and renamed over the old file, so a crash leaves the old file or the new
// one, never half of one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Creates the directory when needed. False (and logged) when any step fails; the old file
// then stays as it was. The temporary file is named "<path>.tmp-XXXXXX".
// beforeRename is for tests of a crash: returning false stops right before the rename, as a
// crash would, and leaves the temporary file behind.
bool writeFileAtomically(const std::string& path, std::string_view contents, unsigned mode = 0600,
                         const std::function<bool()>& beforeRename = {});
// Nothing when the file does not exist or cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace foundation

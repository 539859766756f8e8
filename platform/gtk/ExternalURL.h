#pragma once
// Opening links in the desktop's browser. Only http and https leave the application; the
// opener is started directly (no shell), so nothing in the URL is ever interpreted.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gtk {

// The opener's argument vector for the URL, or nothing when it must not be opened.
std::optional<std::vector<std::string>> externalOpenCommand(std::string_view url);
// Starts the opener; false (and a log line) for a refused URL or a failed start.
bool openExternalURL(const std::string& url);

}  // namespace gtk

#pragma once
// A debugging aid for end-to-end scripts: on SIGUSR1 the client writes what its windows show
// (their view tree dumps, and the window-point frame of every view with an identifier) to a
// text file, and a picture of the first window next to it (PATH.png). The file is replaced
// whole, so a script polling for it never reads half of one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace gtk {

using WindowList = std::function<std::vector<std::shared_ptr<ui::Window>>()>;

// "frame #<id> x y width height" lines, then each window's dumpTree.
std::string describeWindows(const std::vector<std::shared_ptr<ui::Window>>& windows);
// `extra` (lines of the application's own, e.g. what its server holds) goes after the windows'.
bool writeDebugDump(const std::vector<std::shared_ptr<ui::Window>>& windows, const std::string& path,
                    const std::string& extra = {});
// Installs the SIGUSR1 handler on the GLib main loop; `extra`, when set, is asked for its lines
// at each dump.
void dumpOnSignal(std::string path, WindowList windows, std::function<std::string()> extra = {});

}  // namespace gtk

#pragma once
// Whether the platform holds input it has not delivered yet. A timer that gives up waiting for
// the user's next press (a double click's second click) asks first: when the main thread was
// busy, the press may be queued behind the timer, stamped well within the time allowed.

#include <functional>

namespace ui {

// Set by the host; nothing set means no input is ever waiting (tests, the headless host).
void setInputWaiting(std::function<bool()> probe);
bool inputWaiting();

}  // namespace ui

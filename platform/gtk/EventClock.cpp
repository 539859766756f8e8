#include "platform/gtk/EventClock.h"

namespace gtk {

double EventClock::map(uint32_t serverMs, double now) {
  if (serverMs == 0) return now;
  // Unwrap the 32-bit count by the signed step from the last stamp (events may arrive a little
  // out of order between devices).
  if (offset_) {
    const auto step = static_cast<int32_t>(serverMs - lastServerMs_);
    lastServerSeconds_ += step / 1000.0;
  } else {
    lastServerSeconds_ = serverMs / 1000.0;
  }
  lastServerMs_ = serverMs;
  const double candidate = now - lastServerSeconds_;
  // A smaller delay than any seen so far is the better offset; an event can never be stamped
  // after it is handled.
  if (!offset_ || candidate < *offset_ || candidate - *offset_ > kMaximumLag) offset_ = candidate;
  return lastServerSeconds_ + *offset_;
}

}  // namespace gtk

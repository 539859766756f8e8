#pragma once
// The table id one game window works on. The window's views look their table up through it at
// the moment they act; switching the window to another table only changes the value, and
// whoever follows the publisher reloads.

#include <cstdint>

#include "platform/runloop/Publisher.h"
#include "platform/runloop/Subject.h"

namespace engine {

class CurrentTableProvider {
 public:
  explicit CurrentTableProvider(int64_t initialValue) : subject_(initialValue) {}
  CurrentTableProvider(const CurrentTableProvider&) = delete;
  CurrentTableProvider& operator=(const CurrentTableProvider&) = delete;

  int64_t currentValue() const { return subject_.value(); }
  // Stores the id and tells the subscribers, even when it is the same id (a reload).
  void set(int64_t tableId) { subject_.send(tableId); }
  // Gives the current id at once on subscription, then every change.
  runloop::Publisher<int64_t> onChange() const { return subject_.publisher(); }
  // Only the changes after subscribing. The table screen loads its table once when it appears
  // and follows this one, so subscribing does not load the table a second time.
  runloop::Publisher<int64_t> onChangeSkippingCurrent() const { return onChange().dropFirst(); }

 private:
  runloop::CurrentValueSubject<int64_t> subject_;
};

}  // namespace engine

#pragma once
// The component being evaluated, as useState and observe() see it. The host enters a scope
// around each body it evaluates; outside any scope state is a plain box and observation does
// nothing.

#include <functional>
#include <memory>

#include "platform/runloop/Cancellable.h"

namespace declarative::detail {

// Storage kept for one useState call site of a component.
struct Slot {
  virtual ~Slot() = default;
};

class Scope {
 public:
  virtual ~Scope() = default;
  // The slot of the next useState call, in call order; empty on the first evaluation.
  virtual std::shared_ptr<Slot>& nextSlot() = 0;
  // An observation that lasts until the next evaluation of this component.
  virtual void keep(runloop::AnyCancellable observation) = 0;
  // Marks the component for re-render on the next turn of the main queue; safe to call after
  // the component is gone.
  virtual std::function<void()> invalidator() = 0;
  // The enabled flag of the environment the component sits in.
  virtual bool isEnabledInEnvironment() const { return true; }

  static Scope* current();

  class Enter {
   public:
    explicit Enter(Scope* scope);
    ~Enter();
    Enter(const Enter&) = delete;
    Enter& operator=(const Enter&) = delete;

   private:
    Scope* previous_;
  };
};

}  // namespace declarative::detail

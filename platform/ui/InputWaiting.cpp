#include "platform/ui/InputWaiting.h"

namespace ui {

namespace {
std::function<bool()>& probe() {
  static std::function<bool()> p;
  return p;
}
}  // namespace

void setInputWaiting(std::function<bool()> p) { probe() = std::move(p); }
bool inputWaiting() { return probe() && probe()(); }

}  // namespace ui

#pragma once
// The tournament break notice over the whole table: "Tournament break" while the break has no
// counter yet, else the time until play starts again; it hides itself with less than a second
// left.

#include <cstdint>
#include <memory>

#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"

namespace app {

class BreakView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "BreakView"; }

  void setupView() override;
  // For the open table of this id; nothing for a table the engine does not hold.
  void update(int64_t tableID);

  std::shared_ptr<viewlayer::LabelText> label;
};

}  // namespace app

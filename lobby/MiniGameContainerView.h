#pragma once
// The miniature table of the cash-table preview (one skin shows it instead of the player list).
// It holds the cells of its players and draws nothing else yet.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace app {

class MiniGameContainerView : public ui::View {
 public:
  using ui::View::View;
  std::string typeName() const override { return "MiniGameContainerView"; }

  std::vector<std::shared_ptr<ui::View>> playerCells;
};

}  // namespace app

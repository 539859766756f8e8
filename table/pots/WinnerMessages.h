#pragma once
// The winners' banners of a table: each pot's result slides its message in over the table. A
// result that comes while earlier banners still show (the next side pot, the second run of a
// board run twice) takes the first row free of them, so no two banners cover each other.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace app {

class WinnerMessages {
 public:
  void show(ui::View& host, const std::string& message, double duration);

 private:
  std::vector<std::weak_ptr<ui::View>> rows_;  // the banner overlay of each row
};

}  // namespace app

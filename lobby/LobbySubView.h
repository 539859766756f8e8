#pragma once
// The base of the lobby's preview panes: the grey tertiary background and a header strip of
// the same colour along the top.

#include <memory>
#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

class LobbySubView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LobbySubView"; }

  static constexpr double kHeaderHeight = 32;

  std::shared_ptr<ui::View> topHeaderView;

  void setupView() override;
};

}  // namespace app

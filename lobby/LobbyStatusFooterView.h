#pragma once
// The strip along the bottom of the lobby: the connection, how many players sit at how many of
// the listed tables, and the version. updateText() reads them again; the lobby calls it when it
// appears and on each tick.

#include <memory>
#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

class LobbyStatusFooterView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LobbyStatusFooterView"; }

  static constexpr double kHeight = 26;

  std::shared_ptr<LabelText> statusLabel = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> versionLabel = ui::View::make<LabelText>();

  void setupView() override;
  void updateText();
};

}  // namespace app

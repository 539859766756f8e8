#pragma once
// The client's alert: the platform alert with a cancel action and a default action that hears
// the text of the first field. The action runs once the alert has gone, so the text is taken
// from the field itself, which the action keeps, never from the alert.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AlertController.h"

namespace viewlayer {

class PokerAlert : public ui::AlertController {
 public:
  using ui::AlertController::AlertController;

  static std::shared_ptr<PokerAlert> make(std::optional<std::string> title, std::optional<std::string> message,
                                          ui::AlertControllerStyle style = ui::AlertControllerStyle::alert) {
    return std::make_shared<PokerAlert>(std::move(title), std::move(message), style);
  }

  void addCancelAction(std::string title, std::function<void()> handler);
  // `handler` hears the first field's text as it was when the button was pressed (empty
  // without a field).
  void addDefaultAction(std::string title, std::function<void(const std::string& text)> handler);
};

}  // namespace viewlayer

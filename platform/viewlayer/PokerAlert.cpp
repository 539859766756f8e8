#include "platform/viewlayer/PokerAlert.h"

#include "platform/ui/AlertAction.h"
#include "platform/ui/TextField.h"

namespace viewlayer {

void PokerAlert::addCancelAction(std::string title, std::function<void()> handler) {
  addAction(ui::AlertAction::make(std::move(title), ui::AlertActionStyle::cancel,
                                  [handler = std::move(handler)](ui::AlertAction&) {
                                    if (handler) handler();
                                  }));
}

void PokerAlert::addDefaultAction(std::string title, std::function<void(const std::string&)> handler) {
  std::shared_ptr<ui::TextField> field = textFields().empty() ? nullptr : textFields().front();
  addAction(ui::AlertAction::make(std::move(title), ui::AlertActionStyle::defaultStyle,
                                  [field, handler = std::move(handler)](ui::AlertAction&) {
                                    if (handler) handler(field ? field->text() : std::string());
                                  }));
}

}  // namespace viewlayer

#pragma once
// The buttons along the top of the table's wide arrangement. The HUD sets them on each refresh
// (one "info" button at a tournament table, none elsewhere); the strip shows them beside the
// top-right stack while the window is wider than tall, and a tap runs the button's action as
// the model holds it at that moment.
//
//   model.setTopButtons({TableTopButton::named("info", [&] { ... })});
//   strip->onTap = [&](std::size_t i) { model.tap(i); };
//   strip->show(model);  // rebuilds its buttons only when their kinds or names changed
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/StackView.h"
#include "platform/viewlayer/ZarvoButton.h"

namespace app {

struct TableTopButton {
  enum class Type { imageButtonResourced, imageButtonNamed, textButton };
  std::string id;  // new for every button made
  Type type = Type::imageButtonNamed;
  // The image's name (a skin image for imageButtonNamed), or the text of a text button.
  std::string name;
  std::function<void()> action;
  bool isEnabled = true;

  static TableTopButton named(std::string imageName, std::function<void()> action);
  // What the strip draws; the id and the action do not count.
  bool looksLike(const TableTopButton& other) const {
    return type == other.type && name == other.name && isEnabled == other.isEnabled;
  }
};

class TableTopButtons {
 public:
  const std::vector<TableTopButton>& topButtons() const { return topButtons_; }
  void setTopButtons(std::vector<TableTopButton> buttons) { topButtons_ = std::move(buttons); }
  // Runs the action of the button at this place, when there is one.
  void tap(std::size_t index) const;

 private:
  std::vector<TableTopButton> topButtons_;
};

class TableTopButtonsView : public ui::StackView {
 public:
  static constexpr double kButtonSide = 44;

  TableTopButtonsView(Passkey key);
  std::string typeName() const override { return "TableTopButtonsView"; }

  // The model's buttons; hidden when it has none.
  void show(const TableTopButtons& model);
  // A tap on the button at this place (the owner runs the model's action for it).
  std::function<void(std::size_t index)> onTap;
  const std::vector<std::shared_ptr<viewlayer::ZarvoButton>>& buttons() const { return buttons_; }

 private:
  std::vector<std::shared_ptr<viewlayer::ZarvoButton>> buttons_;
  std::vector<TableTopButton> shown_;
};

}  // namespace app

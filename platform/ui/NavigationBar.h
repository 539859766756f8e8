#pragma once
// The navigation controller's bar: 44 points under the top safe area, the top controller's
// title in the middle and a back button with the previous controller's title on the left.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/View.h"

namespace ui {

class Label;
class Button;

class NavigationBar : public View {
 public:
  NavigationBar();
  ~NavigationBar() override;
  std::string typeName() const override { return "NavigationBar"; }

  static constexpr double kHeight = 44;

  void setTitle(std::optional<std::string> title);
  std::string title() const;
  // Nothing: no back button (the root is on top).
  void setBackTitle(std::optional<std::string> title);
  bool showsBackButton() const;
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<Button>& backButton() const { return backButton_; }

  std::optional<Color> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<Color> c);
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t) { translucent_ = t; }

  std::function<void()> onBack;

  void layoutSubviews() override;

 protected:
  void didInit() override;

 private:
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Button> backButton_;
  std::optional<Color> barTint_;
  bool translucent_ = true;
};

}  // namespace ui

/*
 * Keeps a list of button entries and draws it as a horizontal strip. show() compares the model
 * with the copy it last drew and makes new buttons only on a visible difference. A tap travels as
 * an index: the button hands its place to onTap, and the owner passes it to tap(), which looks the
 * entry up in the model.
 */
#include "table/screen/TableTopButtons.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace app {

namespace {

// A random (version 4) UUID in its usual text form.
std::string newButtonId() {
  // Seeded once, on the first call; later calls continue the same sequence.
  static std::mt19937_64 engine{std::random_device{}()};
  // The masks clear the version and variant bits before setting them: the third group starts with
  // 4, the fourth with 8, 9, A or B.
  const uint64_t hi = (engine() & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  const uint64_t lo = (engine() & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  return fmt::format("{:08X}-{:04X}-{:04X}-{:04X}-{:012X}", hi >> 32, (hi >> 16) & 0xFFFF, hi & 0xFFFF, lo >> 48,
                     lo & 0xFFFFFFFFFFFFull);
}

}  // namespace

TableTopButton TableTopButton::named(std::string imageName, std::function<void()> action) {
  TableTopButton button;
  button.id = newButtonId();
  button.type = Type::imageButtonNamed;
  button.name = std::move(imageName);
  button.action = std::move(action);
  return button;
}

void TableTopButtons::tap(std::size_t index) const {
  // The bounds test comes first, so with one entry in the model a tap at index 1 does nothing, as
  // does a disabled entry or one without an action.
  if (index < topButtons_.size() && topButtons_[index].isEnabled && topButtons_[index].action)
    topButtons_[index].action();
}

TableTopButtonsView::TableTopButtonsView(Passkey key) : ui::StackView(key) {
  setAccessibilityIdentifier("table.topButtons");
  setAxis(layout::Axis::horizontal);
  setSpacing(4);
  setHidden(true);
}

void TableTopButtonsView::show(const TableTopButtons& model) {
  const auto& wanted = model.topButtons();
  setHidden(wanted.empty());
  // The size test guards std::equal, which would otherwise read past the end of a shorter shown_.
  // A new action alone rebuilds nothing, because taps read the model.
  const bool same = wanted.size() == shown_.size() &&
                    std::equal(wanted.begin(), wanted.end(), shown_.begin(),
                               [](const TableTopButton& a, const TableTopButton& b) { return a.looksLike(b); });
  if (same) return;
  for (auto& button : buttons_) button->removeFromSuperview();
  buttons_.clear();
  shown_ = wanted;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const auto& item = wanted[i];
    auto button = ui::View::make<viewlayer::ZarvoButton>();
    button->setAccessibilityIdentifier("table.topButtons." + item.name);
    switch (item.type) {
      case TableTopButton::Type::imageButtonNamed:
        button->setImage(ui::Image::named(engine::SkinImages::named(item.name)));
        break;
      case TableTopButton::Type::imageButtonResourced:
        button->setImage(ui::Image::named(item.name));
        break;
      case TableTopButton::Type::textButton:
        button->setTitle(item.name, design::Colors::primaryText());
        button->setTitleFont(design::customBoldFont(13));
        break;
    }
    button->imageView()->setContentMode(ui::ContentMode::scaleAspectFit);
    button->setEnabled(item.isEnabled);
    // Weak, because the strip owns the button that stores this closure.
    button->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<TableTopButtonsView>(), i](ui::Control&) {
      if (auto self = weak.lock(); self && self->onTap) self->onTap(i);
    });
    button->makeConstraints([](layout::ConstraintMaker& make) { make.width.height.equalTo(kButtonSide); });
    addArrangedSubview(button);
    buttons_.push_back(std::move(button));
  }
}

}  // namespace app

/*
 * Chains two animations on a new label: the end of the fade-in starts the delayed fade-out, and
 * the end of that takes the label out of the host.
 */
#include "table/seat/FadingText.h"

#include "platform/layout/ConstraintMaker.h"
#include "platform/design/Fonts.h"

namespace app {

std::shared_ptr<LabelText> showFadingText(ui::View& host, const std::string& text) {
  auto label = ui::View::make<LabelText>();
  label->setFont(design::customBoldFont(10.4));
  label->setTextAlignment(ui::TextAlignment::center);
  label->setTextColor(ui::Color::white());
  label->setBackgroundColor(ui::Color::black().withAlpha(0.4));
  // Copied once, so a later change of the host's radius does not reach the label.
  label->setCornerRadius(host.layer().cornerRadius);
  label->setClipsToBounds(true);
  label->setText(text);
  label->setUserInteractionEnabled(false);
  label->setAlpha(0);
  host.addSubview(label);
  fillBackground(*label, 0);
  // The animation closures hold the label weakly, so a label dropped early is not kept alive and
  // the steps left do nothing.
  std::weak_ptr<LabelText> weak = label;
  ui::animate(
      kFadingTextFade,
      [weak] {
        if (auto l = weak.lock()) l->setAlpha(1);
      },
      [weak](bool) {
        ui::animate(
            kFadingTextFade, kFadingTextHold, {},
            [weak] {
              if (auto l = weak.lock()) l->setAlpha(0);
            },
            [weak](bool) {
              if (auto l = weak.lock()) l->removeFromSuperview();
            });
      });
  return label;
}

}  // namespace app

#include "platform/viewlayer/PlayingTimebarView.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/design/Colors.h"
#include "platform/ui/PaintContext.h"

namespace viewlayer {

void PlayingTimebarView::setupView() {
  setUserInteractionEnabled(false);
  setHidden(true);
}

void PlayingTimebarView::setProgress(double percent) {
  if (std::isnan(percent)) percent = 0;
  progress_ = std::clamp(percent, 0.0, 100.0);
  setHidden(false);
  setNeedsDisplay();
}

void PlayingTimebarView::clear() {
  progress_.reset();
  setHidden(true);
  setNeedsDisplay();
}

void PlayingTimebarView::setGlowSize(GlowSize size) {
  glowSize_ = size;
  ui::Shadow glow;
  glow.color = design::Colors::accentText();
  glow.opacity = 0.6;
  glow.offset = {0, 0};
  glow.radius = size == GlowSize::normal ? 3 : 1.5;
  setShadow(glow);
  setNeedsDisplay();
}

void PlayingTimebarView::draw(ui::PaintContext& ctx, ui::Rect) const {
  ui::Rect b = bounds();
  double radius = b.size.height / 2;
  ctx.fillRoundedRect(b, radius, ui::Color::black().withAlpha(0.45));
  if (!progress_ || *progress_ <= 0) return;
  ui::Rect fill = b;
  fill.size.width = b.size.width * *progress_ / 100.0;
  // The last stretch of a turn turns from the accent's first colour to its second.
  ui::Color colour = *progress_ > 25 ? design::Colors::accentGradientFrom() : design::Colors::accentGradientTo();
  ctx.fillRoundedRect(fill, radius, colour);
}

std::string PlayingTimebarView::describeState() const {
  return progress_ ? fmt::format("progress={:g}", *progress_) : "cleared";
}

}  // namespace viewlayer

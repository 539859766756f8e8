#include "platform/viewlayer/PlayingTimebarView.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/design/Colors.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/Window.h"

namespace viewlayer {

void PlayingTimebarView::setupView() {
  setUserInteractionEnabled(false);
  setHidden(true);
}

void PlayingTimebarView::setProgress(double percent) {
  if (std::isnan(percent)) percent = 0;
  percent = std::clamp(percent, 0.0, 100.0);
  const bool wasShown = progress_ && !isHidden();
  const double before = fillWidth();
  const bool wasLate = isLate();
  progress_ = percent;
  if (!wasShown) {
    setHidden(false);
    setNeedsDisplay();
    return;
  }
  const double after = fillWidth();
  if (isLate() != wasLate) {
    setNeedsDisplay();
    return;
  }
  if (after == before) return;
  // Only the stretch the fill's end moved over, with the round end on either side of it.
  const ui::Rect b = bounds();
  const double from = std::max(0.0, std::min(before, after) - b.size.height);
  setNeedsDisplayInRect({b.origin.x + from, b.origin.y, std::max(before, after) - from + 1, b.size.height});
}

// On whole device pixels: a turn's clock moves the end of a seat's bar by well under a pixel at
// each of its ticks, and the picture changes only when the end reaches the next pixel.
double PlayingTimebarView::fillWidth() const {
  if (!progress_ || *progress_ <= 0) return 0;
  const double scale = window() ? window()->scaleFactor() : 1;
  return std::round(bounds().size.width * *progress_ / 100.0 * scale) / scale;
}

// The last stretch of a turn turns from the accent's first colour to its second.
bool PlayingTimebarView::isLate() const { return progress_ && *progress_ <= 25; }

void PlayingTimebarView::clear() {
  progress_.reset();
  setHidden(true);
  setNeedsDisplay();
}

void PlayingTimebarView::setGlowSize(GlowSize size) {
  if (size == glowSize_ && layer().shadow.opacity > 0) return;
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
  ui::Rect fill = b;
  fill.size.width = fillWidth();
  if (fill.size.width <= 0) return;
  ui::Color colour = isLate() ? design::Colors::accentGradientTo() : design::Colors::accentGradientFrom();
  ctx.fillRoundedRect(fill, radius, colour);
}

std::string PlayingTimebarView::describeState() const {
  return progress_ ? fmt::format("progress={:g}", *progress_) : "cleared";
}

}  // namespace viewlayer

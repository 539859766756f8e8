#pragma once
// A seat's turn-time bar: a thin track with the part of the turn that is left filled from the
// left, in the accent colour, with a soft glow of a size the seat's layout picks.

#include <optional>
#include <string>

#include "platform/viewlayer/BaseView.h"

namespace viewlayer {

class PlayingTimebarView : public BaseView {
 public:
  // By case index: 0 for a normal seat, 1 for the thinner bar of a cap game.
  enum class GlowSize { normal = 0, small = 1 };
  static GlowSize glowSizeForIndex(int index) { return index == 1 ? GlowSize::small : GlowSize::normal; }

  using BaseView::BaseView;
  std::string typeName() const override { return "PlayingTimebarView"; }

  // A percentage of the turn left, clamped to 0..100; the bar shows.
  void setProgress(double percent);
  // No turn: the bar hides.
  void clear();
  // The percentage shown, none while cleared.
  const std::optional<double>& progress() const { return progress_; }

  GlowSize glowSize() const { return glowSize_; }
  void setGlowSize(GlowSize size);

  void setupView() override;
  void draw(ui::PaintContext& ctx, ui::Rect dirty) const override;

 protected:
  std::string describeState() const override;

 private:
  // The filled part's width in points, and whether it shows the late colour.
  double fillWidth() const;
  bool isLate() const;

  std::optional<double> progress_;
  GlowSize glowSize_ = GlowSize::normal;
};

}  // namespace viewlayer

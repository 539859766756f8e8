#pragma once
// Lines up its arranged subviews along an axis. Sizes come from the arranged views' intrinsic
// sizes (or, for views without one, the frame they had when given to the stack); the stack's own
// intrinsic size is the sum along the axis, so it takes part in constraint layout like a label.
// Hidden arranged views take no space, and the spacing next to them collapses.

#include <map>
#include <memory>
#include <vector>

#include "layout/LayoutItem.h"
#include "ui/View.h"

namespace ui {

enum class StackDistribution { fill, fillEqually, fillProportionally, equalSpacing, equalCentering };
enum class StackAlignment { fill, leading, top = leading, firstBaseline, center, trailing, bottom = trailing, lastBaseline };

class StackView : public View {
 public:
  StackView();
  explicit StackView(std::vector<std::shared_ptr<View>> arranged);
  ~StackView() override;
  std::string typeName() const override { return "StackView"; }

  layout::Axis axis() const { return axis_; }
  void setAxis(layout::Axis a);
  double spacing() const { return spacing_; }
  void setSpacing(double s);
  StackDistribution distribution() const { return distribution_; }
  void setDistribution(StackDistribution d);
  StackAlignment alignment() const { return alignment_; }
  void setAlignment(StackAlignment a);
  bool isLayoutMarginsRelativeArrangement() const { return marginsRelative_; }
  void setLayoutMarginsRelativeArrangement(bool r);

  const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
  void addArrangedSubview(const std::shared_ptr<View>& v);
  void insertArrangedSubview(const std::shared_ptr<View>& v, std::size_t index);
  // Stops arranging the view; it stays a subview, as on the platform.
  void removeArrangedSubview(const View* v);
  // Spacing after one arranged view instead of spacing(); nullopt goes back to spacing().
  void setCustomSpacing(std::optional<double> spacing, const View* after);
  std::optional<double> customSpacing(const View* after) const;

  // Call after an arranged view was hidden, shown or resized by hand.
  void arrangementChanged();

  Size intrinsicContentSize() const override;
  Size sizeThatFits(Size proposed) const override;
  void layoutSubviews() override;
  void willRemoveSubview(View* v) override;

 protected:
  void didInit() override;

 private:
  struct Item {
    View* view;
    double main, cross;        // natural sizes along and across the axis
    bool hasIntrinsicMain;
    std::optional<double> spacingAfter;
  };
  std::vector<Item> visibleItems() const;
  Size naturalSize(View& v) const;
  double spacingAfter(const View* v) const;

  layout::Axis axis_ = layout::Axis::horizontal;
  double spacing_ = 0;
  StackDistribution distribution_ = StackDistribution::fill;
  StackAlignment alignment_ = StackAlignment::fill;
  bool marginsRelative_ = false;
  std::vector<std::shared_ptr<View>> arranged_;
  std::vector<std::shared_ptr<View>> pendingArranged_;  // given before didInit
  std::map<const View*, double> customSpacing_;
  // Size each arranged view had when handed over or last resized by someone else, and the
  // size the stack gave it last.
  mutable std::map<const View*, Size> handSizes_;
  std::map<const View*, Size> assigned_;
  Size lastIntrinsic_{-2, -2};
};

}  // namespace ui

#include "ui/StackView.h"

#include <algorithm>
#include <numeric>

namespace ui {

namespace {

using layout::Axis;

double along(Size s, Axis a) { return a == Axis::horizontal ? s.width : s.height; }
double across(Size s, Axis a) { return a == Axis::horizontal ? s.height : s.width; }

}  // namespace

StackView::StackView() = default;
StackView::StackView(std::vector<std::shared_ptr<View>> arranged) : pendingArranged_(std::move(arranged)) {}
StackView::~StackView() = default;

void StackView::didInit() {
  View::didInit();
  auto pending = std::move(pendingArranged_);
  for (auto& v : pending) addArrangedSubview(v);
}

void StackView::arrangementChanged() {
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

void StackView::setAxis(Axis a) {
  axis_ = a;
  arrangementChanged();
}
void StackView::setSpacing(double s) {
  spacing_ = s;
  arrangementChanged();
}
void StackView::setDistribution(StackDistribution d) {
  distribution_ = d;
  arrangementChanged();
}
void StackView::setAlignment(StackAlignment a) {
  alignment_ = a;
  arrangementChanged();
}
void StackView::setLayoutMarginsRelativeArrangement(bool r) {
  marginsRelative_ = r;
  arrangementChanged();
}

void StackView::addArrangedSubview(const std::shared_ptr<View>& v) { insertArrangedSubview(v, arranged_.size()); }

void StackView::insertArrangedSubview(const std::shared_ptr<View>& v, std::size_t index) {
  if (!v) return;
  auto it = std::find(arranged_.begin(), arranged_.end(), v);
  if (it != arranged_.end()) arranged_.erase(it);
  index = std::min(index, arranged_.size());
  handSizes_[v.get()] = v->bounds().size;
  assigned_.erase(v.get());
  if (v->superview() != this) addSubview(v);
  arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), v);
  arrangementChanged();
}

void StackView::removeArrangedSubview(const View* v) {
  auto it = std::find_if(arranged_.begin(), arranged_.end(), [v](const auto& a) { return a.get() == v; });
  if (it == arranged_.end()) return;
  arranged_.erase(it);
  handSizes_.erase(v);
  assigned_.erase(v);
  customSpacing_.erase(v);
  arrangementChanged();
}

void StackView::willRemoveSubview(View* v) { removeArrangedSubview(v); }

void StackView::setCustomSpacing(std::optional<double> spacing, const View* after) {
  if (spacing) customSpacing_[after] = *spacing;
  else customSpacing_.erase(after);
  arrangementChanged();
}

std::optional<double> StackView::customSpacing(const View* after) const {
  auto it = customSpacing_.find(after);
  if (it == customSpacing_.end()) return std::nullopt;
  return it->second;
}

double StackView::spacingAfter(const View* v) const { return customSpacing(v).value_or(spacing_); }

Size StackView::naturalSize(View& v) const {
  Size intrinsic = v.intrinsicContentSize();
  Size hand = handSizes_[&v];
  // A frame someone else set since our last layout becomes the view's size.
  auto it = assigned_.find(&v);
  if (it != assigned_.end() && v.bounds().size != it->second) hand = handSizes_[&v] = v.bounds().size;
  return {intrinsic.width >= 0 ? intrinsic.width : hand.width, intrinsic.height >= 0 ? intrinsic.height : hand.height};
}

std::vector<StackView::Item> StackView::visibleItems() const {
  std::vector<Item> items;
  for (const auto& v : arranged_) {
    if (v->isHidden()) continue;
    Size n = naturalSize(*v);
    double intrinsicMain = along(v->intrinsicContentSize(), axis_);
    items.push_back({v.get(), along(n, axis_), across(n, axis_), intrinsicMain >= 0, spacingAfter(v.get())});
  }
  return items;
}

Size StackView::intrinsicContentSize() const {
  auto items = visibleItems();
  double main = 0, cross = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    main += items[i].main;
    if (i + 1 < items.size()) main += *items[i].spacingAfter;
    cross = std::max(cross, items[i].cross);
  }
  if (distribution_ == StackDistribution::fillEqually && !items.empty()) {
    double widest = 0;
    for (auto& it : items) widest = std::max(widest, it.main);
    main = widest * double(items.size()) + (main - std::accumulate(items.begin(), items.end(), 0.0,
                                                                   [](double s, const Item& it) { return s + it.main; }));
  }
  Size s = axis_ == Axis::horizontal ? Size{main, cross} : Size{cross, main};
  if (marginsRelative_) {
    EdgeInsets m = layoutMargins();
    s.width += m.left + m.right;
    s.height += m.top + m.bottom;
  }
  return s;
}

Size StackView::sizeThatFits(Size) const { return intrinsicContentSize(); }

void StackView::layoutSubviews() {
  Size intrinsic = intrinsicContentSize();
  if (intrinsic != lastIntrinsic_) {
    lastIntrinsic_ = intrinsic;
    invalidateIntrinsicContentSize();
  }

  Rect box = marginsRelative_ ? bounds().inset(layoutMargins()) : bounds();
  auto items = visibleItems();
  std::size_t n = items.size();
  if (n == 0) return;
  double length = along(box.size, axis_), depth = across(box.size, axis_);
  double start = axis_ == Axis::horizontal ? box.minX() : box.minY();
  double crossStart = axis_ == Axis::horizontal ? box.minY() : box.minX();

  std::vector<double> sizes(n), gaps(n, 0);
  double spacingTotal = 0, natural = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sizes[i] = items[i].main;
    natural += sizes[i];
    if (i + 1 < n) {
      gaps[i] = *items[i].spacingAfter;
      spacingTotal += gaps[i];
    }
  }

  // Fill: the extra (or missing) length goes to the view that gives way most easily.
  auto distributeFill = [&] {
    double extra = length - natural - spacingTotal;
    if (extra > 0) {
      std::size_t pick = 0;
      float best = 2000;
      for (std::size_t i = 0; i < n; ++i) {
        float p = items[i].hasIntrinsicMain ? items[i].view->contentHuggingPriority(axis_) : 0;
        if (p < best) {
          best = p;
          pick = i;
        }
      }
      sizes[pick] += extra;
    } else if (extra < 0) {
      std::vector<std::size_t> order(n);
      std::iota(order.begin(), order.end(), 0);
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return items[a].view->contentCompressionResistancePriority(axis_) <
               items[b].view->contentCompressionResistancePriority(axis_);
      });
      double missing = -extra;
      for (std::size_t i : order) {
        double take = std::min(missing, sizes[i]);
        sizes[i] -= take;
        missing -= take;
        if (missing <= 0) break;
      }
    }
  };

  std::vector<double> positions(n);
  auto placeInOrder = [&] {
    double pos = start;
    for (std::size_t i = 0; i < n; ++i) {
      positions[i] = pos;
      pos += sizes[i] + gaps[i];
    }
  };

  switch (distribution_) {
    case StackDistribution::fill:
      distributeFill();
      placeInOrder();
      break;
    case StackDistribution::fillEqually: {
      double each = std::max(0.0, (length - spacingTotal) / double(n));
      std::fill(sizes.begin(), sizes.end(), each);
      placeInOrder();
      break;
    }
    case StackDistribution::fillProportionally: {
      double available = std::max(0.0, length - spacingTotal);
      for (std::size_t i = 0; i < n; ++i) sizes[i] = natural > 0 ? items[i].main * available / natural : available / double(n);
      placeInOrder();
      break;
    }
    case StackDistribution::equalSpacing: {
      double free = length - natural;
      if (n > 1 && free > spacingTotal) {
        double gap = free / double(n - 1);
        for (std::size_t i = 0; i + 1 < n; ++i) gaps[i] = std::max(gap, gaps[i]);
        // Custom spacings larger than the even gap take their share from the others.
        double used = std::accumulate(gaps.begin(), gaps.end(), 0.0);
        if (used > free) {
          double scale = free / used;
          for (auto& g : gaps) g *= scale;
        }
      } else {
        distributeFill();
      }
      placeInOrder();
      break;
    }
    case StackDistribution::equalCentering: {
      if (n == 1) {
        placeInOrder();
        break;
      }
      double first = sizes.front() / 2, last = sizes.back() / 2;
      double step = (length - first - last) / double(n - 1);
      bool fits = true;
      for (std::size_t i = 0; i + 1 < n; ++i)
        if (step - sizes[i] / 2 - sizes[i + 1] / 2 < gaps[i]) fits = false;
      if (!fits) {
        distributeFill();
        placeInOrder();
        break;
      }
      for (std::size_t i = 0; i < n; ++i) positions[i] = start + first + step * double(i) - sizes[i] / 2;
      break;
    }
  }

  for (std::size_t i = 0; i < n; ++i) {
    double c = items[i].cross, cpos = crossStart;
    switch (alignment_) {
      case StackAlignment::fill: c = depth; break;
      case StackAlignment::leading:
      case StackAlignment::firstBaseline: break;
      case StackAlignment::center: cpos = crossStart + (depth - c) / 2; break;
      case StackAlignment::trailing:
      case StackAlignment::lastBaseline: cpos = crossStart + depth - c; break;
    }
    Rect f = axis_ == Axis::horizontal ? Rect{positions[i], cpos, sizes[i], c} : Rect{cpos, positions[i], c, sizes[i]};
    items[i].view->setFrame(f);
    assigned_[items[i].view] = f.size;
  }
}

}  // namespace ui

#pragma once
// A declarative strip of section titles, 44 points high, one per item; a tap selects one. The
// selected title is white over a bar in the colour set's first colour, the others in the
// secondary text colour over a clear bar. Scrollable: titles at their natural width (plus 10
// points each side) in a horizontal scroll view; otherwise the titles share the width equally.
// The selection lives in the caller's binding: the strip reads it on every render and writes
// it on a tap (also a tap on the selected title).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/declarative/Elements.h"
#include "platform/design/ColorManager.h"
#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"

namespace app {

namespace detail {

struct SelectableItemView {
  static constexpr double kTitleHeight = 40;
  static constexpr double kBarHeight = 4;
  static constexpr double kPadding = 10;

  bool padded = false;
  std::string title;
  bool isSelected = false;
  std::function<void()> onSelect;

  declarative::Node body() const {
    using namespace declarative;
    return VStack(HorizontalAlignment::center, 0,
                  {Text(title)
                       .font(design::appCaption().withWeight(ui::FontWeight::bold))
                       .foregroundColor(isSelected ? ui::Color::white() : design::Colors::secondaryText())
                       .lineLimit(1)
                       .frame(std::nullopt, kTitleHeight)
                       .padding(Edge::horizontal, padded ? kPadding : 0)
                       .onTapGesture(onSelect),
                   Rectangle()
                       .fill(isSelected ? design::ColorManager::colors()[0] : ui::Color::clear())
                       .frame(std::nullopt, kBarHeight)
                       .accessibilityIdentifier("section.bar")});
  }
};

}  // namespace detail

template <class Item, class ID>
struct SelectableSectionView {
  static constexpr double kHeight = 44;

  bool scrollable = false;
  std::vector<Item> items;
  std::function<ID(const Item&)> idKeyPath;
  declarative::Binding<ID> selectedId;
  // Display text, shown as given.
  std::function<std::string(const Item&)> itemLabel;

  declarative::Node body() const {
    using namespace declarative;
    std::vector<Node> titles;
    const ID selected = selectedId.get();
    for (const auto& item : items) {
      ID id = idKeyPath(item);
      detail::SelectableItemView title{scrollable, itemLabel(item), selected == id,
                                       [binding = selectedId, id] { binding.set(id); }};
      Node node = title.body();
      if (!scrollable) {
        FrameSpec share;
        share.maxWidth = infinity;
        node = node.frame(share);
      }
      titles.push_back(node.id(id));
    }
    Node row = HStack(VerticalAlignment::center, 0, std::move(titles));
    if (scrollable) row = ScrollView(Axis::horizontal, {row}, true);
    return row.frame(std::nullopt, kHeight);
  }
};

}  // namespace app

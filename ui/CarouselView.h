#pragma once
// A declarative carousel: the items stacked on one centre point, the active one in front at
// full size, the others fanned out to the sides, smaller and further back the further they
// are from it. A horizontal drag moves through the list; on release it settles on a whole
// item (animated) and publishes that item's identity. When changing is not allowed, a drag
// only moves the items while the finger is down and springs back on release.
//
// The positions are taken from the active identity on appearance (and, when changing is not
// allowed, at the end of a drag); a change of the bound identity by the caller while the
// carousel is on screen does not move it until then.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/declarative/Elements.h"
#include "platform/declarative/Transaction.h"
#include "ui/CarouselPositions.h"

namespace app {

template <class Item, class ID>
struct CarouselView {
  std::vector<Item> items;
  std::function<ID(const Item&)> id;
  bool allowChangingIndex = true;
  std::function<declarative::Node(const Item&)> content;
  // The caller's storage of the active identity; without one the carousel keeps it itself.
  std::optional<declarative::Binding<ID>> activeItemBinding;
  // The first values of the view's own state.
  ID internalActiveItemID{};
  double snappedItem = 0;
  double draggingItem = 0;

  declarative::Node body() const {
    using namespace declarative;
    return Component([self = *this] {
      auto internalActive = useState(self.internalActiveItemID);
      auto snapped = useState(self.snappedItem);
      auto dragging = useState(self.draggingItem);
      auto binding = self.activeItemBinding;
      auto activeItemID = [binding, internalActive] { return binding ? binding->get() : internalActive.get(); };
      auto setActiveItemID = [binding, internalActive](ID value) {
        if (binding)
          binding->set(std::move(value));
        else
          internalActive.set(std::move(value));
      };
      auto indexOf = [items = self.items, idOf = self.id](const ID& wanted) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < items.size(); ++i)
          if (idOf(items[i]) == wanted) return i;
        return std::nullopt;
      };
      auto returnToActive = [=] {
        if (auto i = indexOf(activeItemID())) {
          snapped.set(static_cast<double>(*i));
          dragging.set(snapped.get());
        }
      };

      std::vector<Node> views;
      const double position = dragging.get();
      for (const auto& item : self.items) {
        double d = carousel::distance(indexOf(self.id(item)), position);
        auto place = carousel::placement(d, self.items.size());
        views.push_back(self.content(item)
                            .scaleEffect(place.scale)
                            .offset(place.offsetX, 0)
                            .zIndex(place.zIndex)
                            .id(self.id(item)));
      }

      DragGesture drag;
      drag.minimumDistance = 10;
      drag.onChanged = [snapped, dragging](const DragValue& value) {
        dragging.set(carousel::draggingPosition(snapped.get(), value.translation.x));
      };
      drag.onEnded = [=, count = self.items.size(), items = self.items, idOf = self.id,
                      allow = self.allowChangingIndex](const DragValue& value) {
        withAnimation([&] {
          if (!allow) {
            returnToActive();
            return;
          }
          dragging.set(carousel::settledPosition(snapped.get(), value.predictedEndTranslation.x, count));
          snapped.set(dragging.get());
          double p = snapped.get();
          if (p >= 0 && p < static_cast<double>(count)) setActiveItemID(idOf(items[static_cast<std::size_t>(p)]));
        });
      };

      return ZStack(std::move(views)).onAppear(returnToActive).gesture(std::move(drag));
    });
  }
};

}  // namespace app

#pragma once
// The rendered instance of a node: its ui view, its child elements, and for components the
// state and observations that belong to the node's place in the tree. A HostingView holds the
// root element; re-rendering matches new nodes to existing elements by key (the position in
// the parent, or the node's id) and kind, and updates their views in place.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/declarative/Node.h"
#include "platform/declarative/Scope.h"
#include "platform/runloop/Cancellable.h"

namespace ui {
class GestureRecognizer;
}

namespace declarative {

class HostingView;

// A size offered to a node; no value on an axis asks for the node's ideal size there.
struct Proposal {
  std::optional<double> width, height;
  friend bool operator==(const Proposal&, const Proposal&) = default;
};

// What nodes inherit from the nodes around them.
struct Environment {
  std::optional<ui::Font> font;
  std::optional<ui::Color> foreground;
  std::optional<int> lineLimit;
  HorizontalAlignment textAlignment = HorizontalAlignment::leading;
  bool disabled = false;
  std::shared_ptr<const ButtonStyle> buttonStyle;
  // The axis of the stack the node sits in directly, if any.
  std::optional<Axis> stackAxis;
};

class Element : public detail::Scope, public std::enable_shared_from_this<Element> {
 public:
  Element(HostingView& host, Element* parent, std::string key);
  ~Element() override;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // Makes or updates the view and the children for the node.
  void render(const Node& node, const Environment& environment);
  // Re-evaluates the subtrees whose components were invalidated.
  void renderInvalidated();
  // Takes the subtree out of the tree: its views leave, its disappear hooks are queued.
  void unmount();

  // ---- Layout (ElementLayout.cpp) ----
  Size sizeThatFits(Proposal proposal);
  // Gives the element its frame in the coordinates of its parent's view.
  void place(Rect frame);
  void clearLayoutCache();

  // ---- Appearance ----
  void appearAll();     // this subtree, parents first
  void disappearAll();  // this subtree
  void appear();

  const Node& node() const { return node_; }
  const std::string& key() const { return key_; }
  const std::shared_ptr<ui::View>& view() const { return view_; }
  const std::vector<std::shared_ptr<Element>>& children() const { return children_; }
  bool isInvalidated() const { return invalidated_; }
  bool isMounted() const { return mounted_; }

  // ---- detail::Scope ----
  std::shared_ptr<detail::Slot>& nextSlot() override;
  void keep(runloop::AnyCancellable observation) override;
  std::function<void()> invalidator() override;
  bool isEnabledInEnvironment() const override { return !env_.disabled; }

 private:
  void invalidate();
  void renderContent(const Node& old, bool first);
  std::shared_ptr<ui::View> makeView();
  void applyAttributes(const NodeData& old, bool first);
  void applyContent(const NodeData& old, bool first);
  void updateGestures();
  std::vector<std::pair<std::string, Node>> childNodes();
  void reconcile(std::vector<std::pair<std::string, Node>> nodes);
  void orderSubviews();
  Environment childEnvironment() const;

  // Layout helpers.
  Size measure(Proposal p);
  void arrange(Size size);
  struct StackResult {
    std::vector<Size> sizes;
    Size total;
  };
  StackResult stackLayout(Proposal p, Axis axis, double spacing);
  void arrangeStack(Size size, Axis axis, double spacing, Alignment alignment, Size content);
  Proposal frameChildProposal(Proposal p) const;
  void placeAligned(Element& child, Size childSize, Rect in, Alignment alignment);
  void evaluateGeometry(Size size);

  HostingView& host_;
  Element* parent_;
  std::string key_;
  Node node_;
  Environment parentEnv_, env_;
  std::shared_ptr<ui::View> view_;
  std::vector<std::shared_ptr<Element>> children_;
  bool mounted_ = false, appeared_ = false, invalidated_ = false;
  bool pressed_ = false;      // buttons drawn through a style
  bool madeClipped_ = false;  // the view clipped its content when it was made

  // Component state, in useState call order, and the observations of the last evaluation.
  std::vector<std::shared_ptr<detail::Slot>> slots_;
  std::size_t nextSlot_ = 0;
  std::vector<runloop::AnyCancellable> observations_;

  std::shared_ptr<ui::GestureRecognizer> tap_, drag_;
  runloop::AnyCancellable receiver_;
  std::optional<Size> geometrySize_;
  std::optional<ui::Color> appliedTint_;
  std::optional<Animation> layoutAnimation_;
  std::vector<std::pair<Proposal, Size>> layoutCache_;
};

}  // namespace declarative

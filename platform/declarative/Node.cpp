#include "platform/declarative/Node.h"

#include <algorithm>

namespace declarative {

double ShapeSpec::radiusFor(Size s) const {
  switch (kind) {
    case Kind::rectangle:
      return 0;
    case Kind::roundedRectangle:
      return std::min(cornerRadius, std::min(s.width, s.height) / 2);
    case Kind::circle:
    case Kind::capsule:
    case Kind::ellipse:
      return std::min(s.width, s.height) / 2;
  }
  return 0;
}

Node::Node() : d_(std::make_shared<NodeData>()) {}

Node::Node(ui::Color color) : Node(NodeKind::color) { d_->color = color; }

Node::Node(NodeKind kind) : d_(std::make_shared<NodeData>()) { d_->kind = kind; }

NodeKind Node::kind() const { return d_->kind; }

NodeData& Node::edit() {
  if (d_.use_count() > 1) d_ = std::make_shared<NodeData>(*d_);
  return *d_;
}

Node Node::wrap(NodeKind kind) const {
  Node w(kind);
  w.d_->children.push_back(*this);
  // The wrapper takes the identity, so ForEach rows keep theirs through modifiers.
  w.d_->id = d_->id;
  return w;
}

Node Node::withId(std::string id) const {
  Node n = *this;
  n.edit().id = std::move(id);
  return n;
}

Node Node::padding(double all) const { return padding(EdgeInsets::all(all)); }

Node Node::padding(Edge edges, double amount) const {
  EdgeInsets i;
  if (hasEdge(edges, Edge::top)) i.top = amount;
  if (hasEdge(edges, Edge::leading)) i.left = amount;
  if (hasEdge(edges, Edge::bottom)) i.bottom = amount;
  if (hasEdge(edges, Edge::trailing)) i.right = amount;
  return padding(i);
}

Node Node::padding(EdgeInsets insets) const {
  Node w = wrap(NodeKind::padding);
  w.d_->insets = insets;
  return w;
}

Node Node::frame(FrameSpec spec) const {
  Node w = wrap(NodeKind::frame);
  w.d_->frame = spec;
  return w;
}

Node Node::frame(std::optional<double> width, std::optional<double> height, Alignment alignment) const {
  FrameSpec f;
  f.width = width;
  f.height = height;
  f.alignment = alignment;
  return frame(f);
}

Node Node::background(const Node& behind, Alignment alignment) const {
  Node w = wrap(NodeKind::background);
  w.d_->children.push_back(behind);
  w.d_->alignment = alignment;
  return w;
}

Node Node::overlay(const Node& above, Alignment alignment) const {
  Node w = wrap(NodeKind::overlay);
  w.d_->children.push_back(above);
  w.d_->alignment = alignment;
  return w;
}

#define DECLARATIVE_SET(expr) \
  Node n = *this;             \
  auto& d = n.edit();         \
  expr;                       \
  return n

Node Node::background(ui::Color color) const { DECLARATIVE_SET(d.backgroundColor = color); }
Node Node::cornerRadius(double radius) const {
  DECLARATIVE_SET((d.clip = ShapeSpec{ShapeSpec::Kind::roundedRectangle, radius}));
}
Node Node::clipShape(const Node& shape) const { DECLARATIVE_SET(d.clip = shape.data().shape); }
Node Node::opacity(double value) const { DECLARATIVE_SET(d.opacity *= value); }
Node Node::offset(double x, double y) const { DECLARATIVE_SET((d.offset.x += x, d.offset.y += y)); }
Node Node::scaleEffect(double x, double y) const { DECLARATIVE_SET((d.scaleX *= x, d.scaleY *= y)); }
Node Node::shadow(ui::Color color, double radius, double x, double y) const {
  ui::Shadow s;
  s.color = color.withAlpha(1);
  s.opacity = color.a;
  s.radius = radius;
  s.offset = {x, y};
  DECLARATIVE_SET(d.shadow = s);
}
Node Node::rotationEffect(double radians) const { DECLARATIVE_SET(d.rotation += radians); }
Node Node::zIndex(double z) const { DECLARATIVE_SET(d.zIndex = z); }
Node Node::hidden(bool isHidden) const { DECLARATIVE_SET(d.hidden = isHidden); }
Node Node::accessibilityIdentifier(std::string identifier) const {
  DECLARATIVE_SET(d.accessibilityIdentifier = std::move(identifier));
}
Node Node::disabled(bool isDisabled) const {
  // Disabled anywhere above stays disabled: only true is inherited.
  DECLARATIVE_SET(if (isDisabled) d.env.disabled = true);
}
Node Node::foregroundColor(ui::Color color) const { DECLARATIVE_SET(d.env.foreground = color); }
Node Node::buttonStyle(ButtonStyle style) const {
  DECLARATIVE_SET(d.env.buttonStyle = std::make_shared<const ButtonStyle>(std::move(style)));
}
Node Node::font(ui::Font font) const { DECLARATIVE_SET(d.env.font = std::move(font)); }
Node Node::lineLimit(std::optional<int> lines) const { DECLARATIVE_SET(d.env.lineLimit = lines); }
Node Node::multilineTextAlignment(HorizontalAlignment alignment) const {
  DECLARATIVE_SET(d.env.textAlignment = alignment);
}
Node Node::resizable() const { DECLARATIVE_SET(d.resizable = true); }
Node Node::scaledToFit() const { DECLARATIVE_SET((d.resizable = true, d.scaledToFit = true)); }
Node Node::fill(ui::Color color) const { DECLARATIVE_SET(d.fillColor = color); }
Node Node::stroke(ui::Color color, double lineWidth) const {
  StrokeStyle style;
  style.lineWidth = lineWidth;
  return stroke(color, std::move(style));
}
Node Node::stroke(ui::Color color, StrokeStyle style) const {
  DECLARATIVE_SET((d.strokeColor = color, d.lineWidth = style.lineWidth, d.strokeStyle = std::move(style)));
}
Node Node::trim(double from, double to) const { DECLARATIVE_SET((d.trimFrom = from, d.trimTo = to)); }
Node Node::tint(ui::Color color) const { DECLARATIVE_SET(d.tint = color); }
Node Node::minLength(double length) const { DECLARATIVE_SET(d.minLength = length); }
Node Node::onTapGesture(int count, std::function<void()> action) const {
  DECLARATIVE_SET((d.tapCount = count, d.onTap = std::move(action)));
}
Node Node::gesture(DragGesture drag) const { DECLARATIVE_SET(d.drag = std::move(drag)); }
Node Node::onAppear(std::function<void()> action) const { DECLARATIVE_SET(d.onAppear = std::move(action)); }
Node Node::onDisappear(std::function<void()> action) const { DECLARATIVE_SET(d.onDisappear = std::move(action)); }
Node Node::withAnimationValue(Animation a, std::any value, AnyEqual equal) const {
  DECLARATIVE_SET((d.animation = a, d.animationValue = std::move(value), d.animationEqual = equal));
}
Node Node::withChangeHook(std::any value, AnyEqual equal, std::function<void(const std::any&)> action) const {
  DECLARATIVE_SET((d.changeValue = std::move(value), d.changeEqual = equal, d.onChange = std::move(action)));
}

Node Node::withReceiver(Subscribe subscribe, std::function<void(const std::any&)> action) const {
  DECLARATIVE_SET((d.subscribe = std::move(subscribe), d.onReceive = std::move(action)));
}

#undef DECLARATIVE_SET

namespace {

std::vector<TextSpan> spansOf(const Node& n) {
  const auto& d = n.data();
  if (!d.spans.empty()) return d.spans;
  return {TextSpan{d.text, d.env.foreground, d.env.font}};
}

}  // namespace

Node operator+(const Node& a, const Node& b) {
  if (a.kind() != NodeKind::text || b.kind() != NodeKind::text) {
    // Only texts join; anything else keeps the text side, as there is nothing to join it to.
    return a.kind() == NodeKind::text ? a : b;
  }
  Node n(NodeKind::text);
  auto& d = n.edit();
  d.spans = spansOf(a);
  for (auto& s : spansOf(b)) d.spans.push_back(std::move(s));
  for (const auto& s : d.spans) d.text += s.text;
  return n;
}

}  // namespace declarative

#include "platform/declarative/Elements.h"

#include <algorithm>

#include "platform/declarative/SystemSymbol.h"

namespace declarative {

namespace {

Node stack(NodeKind kind, Axis axis, Alignment alignment, double spacing, std::vector<Node> children) {
  Node n(kind);
  auto& d = n.edit();
  d.axis = axis;
  d.alignment = alignment;
  d.spacing = spacing;
  d.children = std::move(children);
  return n;
}

Node shape(ShapeSpec::Kind kind, double radius = 0) {
  Node n(NodeKind::shape);
  n.edit().shape = ShapeSpec{kind, radius};
  return n;
}

}  // namespace

Node VStack(std::vector<Node> children) { return VStack(HorizontalAlignment::center, 8, std::move(children)); }
Node VStack(double spacing, std::vector<Node> children) {
  return VStack(HorizontalAlignment::center, spacing, std::move(children));
}
Node VStack(HorizontalAlignment alignment, double spacing, std::vector<Node> children) {
  return stack(NodeKind::stack, Axis::vertical, {alignment, VerticalAlignment::center}, spacing, std::move(children));
}
Node HStack(std::vector<Node> children) { return HStack(VerticalAlignment::center, 8, std::move(children)); }
Node HStack(double spacing, std::vector<Node> children) {
  return HStack(VerticalAlignment::center, spacing, std::move(children));
}
Node HStack(VerticalAlignment alignment, double spacing, std::vector<Node> children) {
  return stack(NodeKind::stack, Axis::horizontal, {HorizontalAlignment::center, alignment}, spacing,
               std::move(children));
}
Node ZStack(std::vector<Node> children, Alignment alignment) {
  return stack(NodeKind::zstack, Axis::vertical, alignment, 0, std::move(children));
}

Node Group(std::vector<Node> children) {
  Node n(NodeKind::group);
  n.edit().children = std::move(children);
  return n;
}

Node EmptyView() { return Node(); }

Node ScrollView(Axis axis, std::vector<Node> content, bool showsIndicators) {
  Node n = stack(NodeKind::scroll, axis, Alignment::center(), 8, std::move(content));
  n.edit().showsIndicators = showsIndicators;
  return n;
}
Node ScrollView(std::vector<Node> content) { return ScrollView(Axis::vertical, std::move(content)); }

Node List(std::vector<Node> rows) {
  std::vector<Node> content;
  std::vector<Node> flat;
  // Rows of ForEach groups are rows too.
  std::function<void(const std::vector<Node>&)> gather = [&](const std::vector<Node>& nodes) {
    for (const auto& r : nodes) {
      if (r.kind() == NodeKind::group)
        gather(r.data().children);
      else if (r.kind() != NodeKind::empty)
        flat.push_back(r);
    }
  };
  gather(rows);
  for (std::size_t i = 0; i < flat.size(); ++i) {
    Node row = flat[i]
                   .padding(Edge::horizontal, 16)
                   .padding(Edge::vertical, 11)
                   .frame(FrameSpec{.maxWidth = infinity, .alignment = Alignment::leading()});
    std::vector<Node> cell{row};
    if (i + 1 < flat.size()) cell.push_back(Divider());
    Node rowStack = VStack(0, std::move(cell));
    // A row keeps its identity (and views) when rows around it come and go.
    if (flat[i].data().id) rowStack = rowStack.withId(*flat[i].data().id);
    content.push_back(rowStack);
  }
  return stack(NodeKind::scroll, Axis::vertical, Alignment::center(), 0, std::move(content));
}

Node If(bool condition, Node then) {
  std::vector<Node> children;
  if (condition) children.push_back(std::move(then));
  return Group(std::move(children));
}

Node IfElse(bool condition, Node then, Node otherwise) {
  // Different identities for the branches: switching makes new views, as the platform does.
  return Group({condition ? then.withId("if.then") : otherwise.withId("if.else")});
}

Node Text(std::string text) {
  Node n(NodeKind::text);
  n.edit().text = std::move(text);
  return n;
}

Node Image(const std::string& name) {
  if (auto image = ui::Image::named(name)) return Image(image);
  return SystemImage(name);
}

Node Image(ui::ImagePtr image) {
  Node n(NodeKind::image);
  n.edit().image = std::move(image);
  return n;
}

Node SystemImage(const std::string& name, double pointSize) { return Image(SystemSymbol::image(name, pointSize)); }

Node Spacer(double minLength) {
  Node n(NodeKind::spacer);
  n.edit().minLength = minLength;
  return n;
}

Node Divider() { return Node(NodeKind::divider); }

Node Rectangle() { return shape(ShapeSpec::Kind::rectangle); }
Node RoundedRectangle(double cornerRadius) { return shape(ShapeSpec::Kind::roundedRectangle, cornerRadius); }
Node Circle() { return shape(ShapeSpec::Kind::circle); }
Node Capsule() { return shape(ShapeSpec::Kind::capsule); }
Node Ellipse() { return shape(ShapeSpec::Kind::ellipse); }

Node Button(std::string title, std::function<void()> action) {
  return Button(std::move(action), Text(std::move(title)));
}

Node Button(std::function<void()> action, Node label) {
  Node n(NodeKind::button);
  auto& d = n.edit();
  d.action = std::move(action);
  d.children = {std::move(label)};
  return n;
}

Node Toggle(Binding<bool> isOn) {
  Node n(NodeKind::toggle);
  auto& d = n.edit();
  d.getOn = [isOn] { return isOn.get(); };
  d.setOn = [isOn](bool v) { isOn.set(v); };
  return n;
}

Node Toggle(std::string label, Binding<bool> isOn) {
  return HStack({Text(std::move(label)), Spacer(), Toggle(std::move(isOn))});
}

bool environmentIsEnabled() {
  auto* scope = detail::Scope::current();
  return scope ? scope->isEnabledInEnvironment() : true;
}

Node ProgressView() { return Node(NodeKind::activity); }

Node ProgressView(double value, double total) {
  Node n(NodeKind::progress);
  n.edit().progress = total > 0 ? std::clamp(value / total, 0.0, 1.0) : 0;
  return n;
}

Node GeometryReader(std::function<Node(Size)> content) {
  Node n(NodeKind::geometry);
  n.edit().geometry = std::move(content);
  return n;
}

Node Component(std::function<Node()> body) {
  Node n(NodeKind::component);
  n.edit().body = std::move(body);
  return n;
}

Node ViewRepresentable(std::function<std::shared_ptr<ui::View>()> make, std::function<void(ui::View&)> update) {
  Node n(NodeKind::representable);
  auto& d = n.edit();
  d.makeView = std::move(make);
  d.updateView = std::move(update);
  return n;
}

}  // namespace declarative

#pragma once
// The building blocks of declarative screens: functions that return nodes.
//
//   using namespace declarative;
//   VStack(8, {
//     Text(title).font(ui::Font::bold(18)),
//     HStack({Image("chip"), Spacer(), Button("OK", [model] { model->confirm(); })}),
//     If(showDetails, Text("details")),
//     ForEach(items, [](const Item& i) { return Text(i.name).id(i.id); }),
//   }).padding(12).background(ui::Color::black()).cornerRadius(8);

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/declarative/Node.h"
#include "platform/declarative/State.h"

namespace declarative {

// ---- Containers ----
// Stacks lay their children out along an axis: fixed children first, then the flexible ones
// share what is left; spacing goes between children.
Node VStack(std::vector<Node> children);
Node VStack(double spacing, std::vector<Node> children);
Node VStack(HorizontalAlignment alignment, double spacing, std::vector<Node> children);
Node HStack(std::vector<Node> children);
Node HStack(double spacing, std::vector<Node> children);
Node HStack(VerticalAlignment alignment, double spacing, std::vector<Node> children);
// Stacks build every child here; the lazy names are kept for screens written against them.
inline Node LazyVStack(double spacing, std::vector<Node> children) { return VStack(spacing, std::move(children)); }
inline Node LazyHStack(double spacing, std::vector<Node> children) { return HStack(spacing, std::move(children)); }
// Children on top of each other, later ones above (zIndex reorders).
Node ZStack(std::vector<Node> children, Alignment alignment = Alignment::center());
// Children that join the container the group sits in.
Node Group(std::vector<Node> children);
Node EmptyView();
// Content stacked along the axis and scrolled when it is larger than the view.
Node ScrollView(Axis axis, std::vector<Node> content, bool showsIndicators = true);
Node ScrollView(std::vector<Node> content);
// A vertical scrolling list of rows with separators.
Node List(std::vector<Node> rows);

// ---- Conditional and repeated content ----
// Keeps its place among the siblings whether shown or not, so the siblings keep their views.
Node If(bool condition, Node then);
Node IfElse(bool condition, Node then, Node otherwise);

// One node per item. Rows keep their views across changes by identity: the id the row node
// carries (.id(...)), else the key function's result, else the position.
template <class C, class F>
Node ForEach(const C& items, F makeRow) {
  std::vector<Node> rows;
  for (const auto& item : items) rows.push_back(makeRow(item));
  return Group(std::move(rows));
}
template <class C, class K, class F>
Node ForEach(const C& items, K key, F makeRow) {
  std::vector<Node> rows;
  for (const auto& item : items) rows.push_back(makeRow(item).id(std::invoke(key, item)));
  return Group(std::move(rows));
}

// ---- Leaves ----
Node Text(std::string text);
// An image from the bundle by name; when the bundle has none, one of the drawn system symbols.
Node Image(const std::string& name);
Node Image(ui::ImagePtr image);
// Drawn symbols ("xmark", "chevron.down", "chevron.up", "chevron.left", "chevron.right",
// "checkmark", "plus", "minus", "circle", "circle.fill", "play.circle.fill", "magnifyingglass",
// "trash", "rectangle.grid.2x2"); they take the foreground colour.
Node SystemImage(const std::string& name, double pointSize = 17);
Node Spacer(double minLength = 8);
Node Divider();

// ---- Shapes: fill what they are offered; fill() and stroke() colour them ----
Node Rectangle();
Node RoundedRectangle(double cornerRadius);
Node Circle();
Node Capsule();
Node Ellipse();

// ---- Controls ----
Node Button(std::string title, std::function<void()> action);
Node Button(std::function<void()> action, Node label);
Node Toggle(Binding<bool> isOn);
Node Toggle(std::string label, Binding<bool> isOn);
// Indeterminate: a spinner.
Node ProgressView();
// A bar filled to value / total.
Node ProgressView(double value, double total = 1);

// ---- Hosts of other content ----
// Content built from the size the reader is given.
Node GeometryReader(std::function<Node(Size)> content);
// A body evaluated by the host, with state (useState) and observations (observe) of its own:
// when what it observed changes, only this body is evaluated again.
Node Component(std::function<Node()> body);
// A plain ui view inside the tree: made once, updated on every render.
// The enabled flag of the environment the component being evaluated sits in (a disabled()
// above turns it off); true outside any component.
bool environmentIsEnabled();

Node ViewRepresentable(std::function<std::shared_ptr<ui::View>()> make, std::function<void(ui::View&)> update = {});

}  // namespace declarative

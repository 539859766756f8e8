#pragma once
// A declarative description of a piece of interface: a value tree of nodes built by functions
// (see Elements.h) and refined by chained modifiers. A HostingView turns the tree into real
// views and keeps them across re-renders; nodes themselves are cheap to copy (shared,
// copy-on-write).
//
//   Text(title).font(ui::Font::bold(18)).padding(12).background(ui::Color::black())

#include <any>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/runloop/Publisher.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace declarative {

using foundation::EdgeInsets;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

inline constexpr double infinity = std::numeric_limits<double>::infinity();

enum class Axis { vertical, horizontal };
enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom };

struct Alignment {
  HorizontalAlignment horizontal = HorizontalAlignment::center;
  VerticalAlignment vertical = VerticalAlignment::center;
  friend bool operator==(const Alignment&, const Alignment&) = default;
  static Alignment center() { return {}; }
  static Alignment leading() { return {HorizontalAlignment::leading, VerticalAlignment::center}; }
  static Alignment trailing() { return {HorizontalAlignment::trailing, VerticalAlignment::center}; }
  static Alignment top() { return {HorizontalAlignment::center, VerticalAlignment::top}; }
  static Alignment bottom() { return {HorizontalAlignment::center, VerticalAlignment::bottom}; }
  static Alignment topLeading() { return {HorizontalAlignment::leading, VerticalAlignment::top}; }
  static Alignment topTrailing() { return {HorizontalAlignment::trailing, VerticalAlignment::top}; }
  static Alignment bottomLeading() { return {HorizontalAlignment::leading, VerticalAlignment::bottom}; }
  static Alignment bottomTrailing() { return {HorizontalAlignment::trailing, VerticalAlignment::bottom}; }
};

// A set of edges, for padding.
enum class Edge : unsigned {
  top = 1,
  leading = 2,
  bottom = 4,
  trailing = 8,
  horizontal = 2 | 8,
  vertical = 1 | 4,
  all = 15,
};
constexpr Edge operator|(Edge a, Edge b) { return Edge(unsigned(a) | unsigned(b)); }
constexpr bool hasEdge(Edge set, Edge e) { return (unsigned(set) & unsigned(e)) != 0; }

enum class AnimationCurve { easeInOut, easeIn, easeOut, linear, spring };

struct Animation {
  AnimationCurve curve = AnimationCurve::easeInOut;
  double duration = 0.35;
  double dampingFraction = 1;  // springs only
  friend bool operator==(const Animation&, const Animation&) = default;
  static Animation defaultAnimation() { return {}; }
  static Animation easeInOut(double d = 0.35) { return {AnimationCurve::easeInOut, d}; }
  static Animation easeIn(double d = 0.35) { return {AnimationCurve::easeIn, d}; }
  static Animation easeOut(double d = 0.35) { return {AnimationCurve::easeOut, d}; }
  static Animation linear(double d = 0.35) { return {AnimationCurve::linear, d}; }
  // The response is the settling time; blendDuration is accepted for the platform's signature.
  static Animation spring(double response = 0.55, double dampingFraction = 0.825, double blendDuration = 0) {
    return {AnimationCurve::spring, response, dampingFraction};
  }
};

struct ShapeSpec {
  enum class Kind { rectangle, roundedRectangle, circle, capsule, ellipse };
  Kind kind = Kind::rectangle;
  double cornerRadius = 0;
  friend bool operator==(const ShapeSpec&, const ShapeSpec&) = default;
  // The corner radius that draws this shape in a rectangle of the size.
  double radiusFor(Size s) const;
};

// Exact sizes, or flexible bounds (min/max) with an alignment for the content.
struct FrameSpec {
  std::optional<double> width{}, height{};
  std::optional<double> minWidth{}, maxWidth{}, minHeight{}, maxHeight{};
  Alignment alignment{};
  friend bool operator==(const FrameSpec&, const FrameSpec&) = default;
};

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

// How a shape's outline is stroked.
struct StrokeStyle {
  double lineWidth = 1;
  LineCap lineCap = LineCap::butt;
  LineJoin lineJoin = LineJoin::miter;
  double miterLimit = 10;
  std::vector<double> dash;  // on and off lengths; empty for a solid line
  double dashPhase = 0;
  friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

// One run of a text made by joining texts (Text(a) + Text(b)): its own colour and font where
// it set them, the surrounding ones otherwise.
struct TextSpan {
  std::string text;
  std::optional<ui::Color> color;
  std::optional<ui::Font> font;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

class Node;

// What a button style draws from: the button's label and whether it is pressed now.
struct ButtonStyleConfiguration;
using ButtonStyle = std::function<Node(const ButtonStyleConfiguration&)>;

struct DragValue {
  Point startLocation;  // in the view's own space
  Point location;
  Point translation;
  Point velocity;  // points per second
  // Where the drag would end if it slowed down from the current velocity.
  Point predictedEndTranslation;
};

struct DragGesture {
  double minimumDistance = 10;
  std::function<void(const DragValue&)> onChanged;
  std::function<void(const DragValue&)> onEnded;
};

enum class NodeKind {
  empty,
  group,      // children that join the enclosing container (ForEach, If)
  component,  // a body evaluated by the host, with state and observation of its own
  text,
  image,
  button,
  spacer,
  divider,
  stack,
  zstack,
  scroll,
  shape,
  color,
  geometry,
  toggle,
  progress,
  activity,
  padding,
  frame,
  background,
  overlay,
  representable,
};

struct NodeData;

class Node {
 public:
  Node();                 // an empty node: takes no space
  Node(ui::Color color);  // NOLINT: a colour is a view that fills what it is offered
  explicit Node(NodeKind kind);

  NodeKind kind() const;
  const NodeData& data() const { return *d_; }
  // Copy-on-write access for builders.
  NodeData& edit();

  // ---- Identity ----
  template <class T>
  Node id(const T& value) const {
    if constexpr (std::is_convertible_v<const T&, std::string>)
      return withId(std::string(value));
    else
      return withId(std::to_string(value));
  }
  Node withId(std::string id) const;

  // ---- Layout modifiers (each wraps the node) ----
  Node padding(double all = 16) const;
  Node padding(Edge edges, double amount = 16) const;
  Node padding(EdgeInsets insets) const;
  Node frame(FrameSpec spec) const;
  Node frame(std::optional<double> width, std::optional<double> height,
             Alignment alignment = Alignment::center()) const;
  Node background(const Node& behind, Alignment alignment = Alignment::center()) const;
  Node overlay(const Node& above, Alignment alignment = Alignment::center()) const;

  // ---- Modifiers of the node's own view ----
  Node background(ui::Color color) const;
  Node cornerRadius(double radius) const;
  // A shape node (Circle(), RoundedRectangle(8), Capsule()) clips the content.
  Node clipShape(const Node& shape) const;
  Node opacity(double value) const;
  Node offset(double x, double y) const;
  Node offset(Point p) const { return offset(p.x, p.y); }
  Node scaleEffect(double scale) const { return scaleEffect(scale, scale); }
  Node scaleEffect(double x, double y) const;
  // Turns the drawing about its centre; positive angles turn clockwise on screen.
  Node rotationEffect(double radians) const;
  Node shadow(ui::Color color, double radius, double x = 0, double y = 0) const;
  Node zIndex(double z) const;
  Node hidden(bool isHidden = true) const;
  Node accessibilityIdentifier(std::string identifier) const;
  Node disabled(bool isDisabled = true) const;  // for this node and everything inside

  // ---- Environment: for this node and everything inside, unless set again below ----
  Node foregroundColor(ui::Color color) const;
  Node font(ui::Font font) const;
  Node lineLimit(std::optional<int> lines) const;
  Node multilineTextAlignment(HorizontalAlignment alignment) const;
  // Buttons inside draw through the style in place of the plain look (a pressed label fading).
  Node buttonStyle(ButtonStyle style) const;

  // ---- Content ----
  Node resizable() const;                                    // images: take the size offered instead of their own
  Node scaledToFit() const;                                  // images: keep the aspect ratio inside the size offered
  Node fill(ui::Color color) const;                          // shapes
  Node stroke(ui::Color color, double lineWidth = 1) const;  // shapes
  Node stroke(ui::Color color, StrokeStyle style) const;     // shapes
  Node trim(double from, double to) const;                   // shapes: a part of the outline
  Node tint(ui::Color color) const;                          // toggles, progress
  Node minLength(double length) const;                       // spacers

  // ---- Events ----
  Node onTapGesture(std::function<void()> action) const { return onTapGesture(1, std::move(action)); }
  Node onTapGesture(int count, std::function<void()> action) const;
  Node gesture(DragGesture drag) const;
  // Once when the node's view comes on screen, once when it leaves (or the host leaves the window).
  Node onAppear(std::function<void()> action) const;
  Node onDisappear(std::function<void()> action) const;
  // Runs the action on a re-render that brings a different value (not on the first).
  template <class V>
  Node onChange(const V& value, std::function<void(const V&)> action) const {
    return withChangeHook(
        std::any(value),
        [](const std::any& a, const std::any& b) { return std::any_cast<const V&>(a) == std::any_cast<const V&>(b); },
        [action](const std::any& v) { action(std::any_cast<const V&>(v)); });
  }

  // Runs the action with each value the publisher sends while the node is in the tree.
  template <class T>
  Node onReceive(runloop::Publisher<T> publisher, std::function<void(const T&)> action) const {
    return withReceiver(
        [publisher](std::function<void(const std::any&)> deliver) {
          return publisher.sink([deliver](const T& v) { deliver(std::any(v)); });
        },
        [action](const std::any& v) { action(std::any_cast<const T&>(v)); });
  }
  using Subscribe = std::function<runloop::AnyCancellable(std::function<void(const std::any&)>)>;
  Node withReceiver(Subscribe subscribe, std::function<void(const std::any&)> action) const;

  // ---- Animation ----
  // Changes of this subtree are animated on re-renders where `value` differs from before.
  template <class V>
  Node animation(Animation a, const V& value) const {
    return withAnimationValue(a, std::any(value), [](const std::any& x, const std::any& y) {
      return std::any_cast<const V&>(x) == std::any_cast<const V&>(y);
    });
  }

  using AnyEqual = bool (*)(const std::any&, const std::any&);
  Node withAnimationValue(Animation a, std::any value, AnyEqual equal) const;
  Node withChangeHook(std::any value, AnyEqual equal, std::function<void(const std::any&)> action) const;

 private:
  Node wrap(NodeKind kind) const;
  std::shared_ptr<NodeData> d_;
};

struct ButtonStyleConfiguration {
  Node label;
  bool isPressed = false;
};

// Joins two texts into one, each part keeping the colour and font it set.
Node operator+(const Node& a, const Node& b);

struct TextEnvironmentStyle {
  std::shared_ptr<const ButtonStyle> buttonStyle;
  std::optional<ui::Font> font;
  std::optional<ui::Color> foreground;
  std::optional<std::optional<int>> lineLimit;
  std::optional<HorizontalAlignment> textAlignment;
  std::optional<bool> disabled;
};

struct NodeData {
  NodeKind kind = NodeKind::empty;
  std::optional<std::string> id;

  // Content, by kind.
  std::string text;
  std::vector<TextSpan> spans;  // a joined text's runs; empty for a plain one
  ui::ImagePtr image;
  bool resizable = false, scaledToFit = false;
  Axis axis = Axis::vertical;
  double spacing = 8;
  Alignment alignment;
  std::vector<Node> children;  // for background and overlay: {content, decoration}
  std::function<Node()> body;
  std::function<Node(Size)> geometry;
  std::function<void()> action;
  ShapeSpec shape;
  std::optional<ui::Color> fillColor;
  std::optional<ui::Color> strokeColor;
  double lineWidth = 1;
  StrokeStyle strokeStyle;
  double trimFrom = 0, trimTo = 1;
  ui::Color color;
  std::optional<ui::Color> tint;
  std::function<bool()> getOn;
  std::function<void(bool)> setOn;
  double progress = 0;
  double minLength = 8;
  bool showsIndicators = true;
  EdgeInsets insets;
  FrameSpec frame;
  std::function<std::shared_ptr<ui::View>()> makeView;
  std::function<void(ui::View&)> updateView;

  // Environment set here.
  TextEnvironmentStyle env;

  // The node's own view.
  std::optional<ui::Color> backgroundColor;
  double cornerRadius = 0;
  std::optional<ShapeSpec> clip;
  std::optional<ui::Shadow> shadow;
  Point offset;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;  // radians
  double opacity = 1;
  double zIndex = 0;
  bool hidden = false;
  std::string accessibilityIdentifier;

  // Events.
  std::function<void()> onTap;
  int tapCount = 1;
  std::optional<DragGesture> drag;
  std::function<void()> onAppear, onDisappear;
  std::optional<Animation> animation;
  std::any animationValue;
  Node::AnyEqual animationEqual = nullptr;
  std::any changeValue;
  Node::AnyEqual changeEqual = nullptr;
  std::function<void(const std::any&)> onChange;
  Node::Subscribe subscribe;
  std::function<void(const std::any&)> onReceive;
};

}  // namespace declarative

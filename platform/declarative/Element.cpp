#include "platform/declarative/Element.h"

#include <algorithm>
#include <unordered_map>

#include "platform/declarative/ButtonView.h"
#include "platform/declarative/HostingView.h"
#include "platform/declarative/ProgressBarView.h"
#include "platform/declarative/ShapeView.h"
#include "platform/declarative/Transaction.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace declarative {

namespace {

const ui::Color kAccent = ui::Color::systemBlue();
const ui::Color kSeparator = ui::Color::rgb(60, 60, 67, 0.29);

ui::TextAlignment textAlignment(HorizontalAlignment a) {
  switch (a) {
    case HorizontalAlignment::leading:
      return ui::TextAlignment::left;
    case HorizontalAlignment::center:
      return ui::TextAlignment::center;
    case HorizontalAlignment::trailing:
      return ui::TextAlignment::right;
  }
  return ui::TextAlignment::left;
}

std::string childKey(const Node& n, std::size_t index) {
  return n.data().id ? "#" + *n.data().id : std::to_string(index);
}

// Groups join their parent's children; their children's keys are scoped by the group's place.
void flatten(const std::vector<Node>& nodes, const std::string& prefix,
             std::vector<std::pair<std::string, Node>>& out) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    if (n.kind() == NodeKind::empty) continue;
    std::string key = prefix + childKey(n, i);
    if (n.kind() == NodeKind::group)
      flatten(n.data().children, key + "/", out);
    else
      out.emplace_back(std::move(key), n);
  }
}

bool sameValue(const std::any& a, const std::any& b, Node::AnyEqual equal) {
  if (!a.has_value() || !b.has_value() || a.type() != b.type() || !equal) return a.has_value() == b.has_value();
  return equal(a, b);
}

}  // namespace

Element::Element(HostingView& host, Element* parent, std::string key)
    : host_(host), parent_(parent), key_(std::move(key)) {}

Element::~Element() = default;

// ---- Scope ----

std::shared_ptr<detail::Slot>& Element::nextSlot() {
  if (nextSlot_ >= slots_.size()) slots_.emplace_back();
  return slots_[nextSlot_++];
}

void Element::keep(runloop::AnyCancellable observation) { observations_.push_back(std::move(observation)); }

std::function<void()> Element::invalidator() {
  return [weak = weak_from_this()] {
    if (auto e = weak.lock()) e->invalidate();
  };
}

void Element::invalidate() {
  if (!mounted_) return;
  invalidated_ = true;
  host_.scheduleUpdate();
}

// ---- Rendering ----

Environment Element::childEnvironment() const {
  Environment e = env_;
  auto k = node_.kind();
  e.stackAxis = (k == NodeKind::stack || k == NodeKind::scroll) ? std::optional<Axis>(node_.data().axis) : std::nullopt;
  if (k == NodeKind::button && !e.foreground) e.foreground = node_.data().tint.value_or(kAccent);
  return e;
}

void Element::render(const Node& node, const Environment& environment) {
  Node old = node_;
  bool first = !view_;
  node_ = node;
  parentEnv_ = environment;
  const auto& d = node_.data();
  env_ = environment;
  env_.stackAxis = environment.stackAxis;
  if (d.env.font) env_.font = d.env.font;
  if (d.env.foreground) env_.foreground = d.env.foreground;
  if (d.env.lineLimit) env_.lineLimit = *d.env.lineLimit;
  if (d.env.textAlignment) env_.textAlignment = *d.env.textAlignment;
  if (d.env.disabled) env_.disabled = true;
  if (d.env.buttonStyle) env_.buttonStyle = d.env.buttonStyle;
  invalidated_ = false;

  bool animate = !first && d.animation && !sameValue(old.data().animationValue, d.animationValue, d.animationEqual);
  if (animate && !detail::insideAnimation()) {
    layoutAnimation_ = d.animation;
    detail::runAnimated(*d.animation, [&] { renderContent(old, first); });
  } else {
    renderContent(old, first);
  }

  if (!first && d.onChange && !sameValue(old.data().changeValue, d.changeValue, d.changeEqual)) {
    host_.queue([action = d.onChange, value = d.changeValue] { action(value); });
  }
}

void Element::renderContent(const Node& old, bool first) {
  if (first) {
    view_ = makeView();
    mounted_ = true;
    host_.queueAppear(weak_from_this());
  }
  applyAttributes(old.data(), first);
  applyContent(old.data(), first);
  // One subscription for the node's life; each value goes to the handler of the latest render.
  if (node_.data().subscribe && !receiver_) {
    receiver_ = node_.data().subscribe([weak = weak_from_this()](const std::any& v) {
      auto e = weak.lock();
      if (e && e->mounted_ && e->node_.data().onReceive) e->node_.data().onReceive(v);
    });
  }
  reconcile(childNodes());
}

void Element::renderInvalidated() {
  if (invalidated_) {
    render(node_, parentEnv_);
    return;
  }
  for (auto& c : std::vector<std::shared_ptr<Element>>(children_)) c->renderInvalidated();
}

std::vector<std::pair<std::string, Node>> Element::childNodes() {
  std::vector<std::pair<std::string, Node>> out;
  const auto& d = node_.data();
  switch (node_.kind()) {
    case NodeKind::component: {
      observations_.clear();
      nextSlot_ = 0;
      Node body;
      {
        detail::Scope::Enter enter(this);
        body = d.body ? d.body() : Node();
      }
      flatten({body}, "", out);
      break;
    }
    case NodeKind::geometry:
      if (geometrySize_ && d.geometry) flatten({d.geometry(*geometrySize_)}, "", out);
      break;
    case NodeKind::button:
      // A styled button shows what its style draws around the label, pressed or not.
      if (env_.buttonStyle && !d.children.empty()) {
        flatten({(*env_.buttonStyle)(ButtonStyleConfiguration{d.children[0], pressed_})}, "styled/", out);
      } else {
        flatten(d.children, "", out);
      }
      break;
    case NodeKind::background:
    case NodeKind::overlay:
      // Content and decoration keep their places, whatever they are.
      if (d.children.size() == 2) {
        out.emplace_back("content", d.children[0]);
        out.emplace_back("decoration", d.children[1]);
      }
      break;
    default:
      flatten(d.children, "", out);
      break;
  }
  return out;
}

void Element::reconcile(std::vector<std::pair<std::string, Node>> nodes) {
  std::unordered_map<std::string, std::shared_ptr<Element>> old;
  for (auto& c : children_) old.emplace(c->key_, c);
  std::vector<std::shared_ptr<Element>> next;
  next.reserve(nodes.size());
  // The environment depends on how many children there are (a component of several stacks them).
  auto kind = node_.kind();
  bool stacked = kind == NodeKind::stack || kind == NodeKind::scroll ||
                 ((kind == NodeKind::component || kind == NodeKind::group) && nodes.size() > 1);
  Environment env = childEnvironment();
  if (stacked && !env.stackAxis) env.stackAxis = Axis::vertical;
  for (auto& [key, n] : nodes) {
    std::shared_ptr<Element> e;
    auto it = old.find(key);
    if (it != old.end() && it->second->node_.kind() == n.kind()) {
      e = it->second;
      old.erase(it);
    } else {
      e = std::make_shared<Element>(host_, this, key);
    }
    e->render(n, env);
    next.push_back(std::move(e));
  }
  for (auto& [key, e] : old) e->unmount();
  children_ = std::move(next);
  orderSubviews();
}

void Element::orderSubviews() {
  std::vector<Element*> order;
  for (auto& c : children_) order.push_back(c.get());
  if (node_.kind() == NodeKind::background && order.size() == 2) std::swap(order[0], order[1]);
  std::stable_sort(order.begin(), order.end(),
                   [](Element* a, Element* b) { return a->node_.data().zIndex < b->node_.data().zIndex; });
  for (std::size_t i = 0; i < order.size(); ++i) {
    auto& v = order[i]->view_;
    const auto& subs = view_->subviews();
    if (i < subs.size() && subs[i] == v) continue;
    view_->insertSubview(v, i);
  }
}

void Element::unmount() {
  for (auto& c : children_) c->unmount();
  if (appeared_ && node_.data().onDisappear) host_.queue(node_.data().onDisappear);
  appeared_ = false;
  mounted_ = false;
  observations_.clear();
  receiver_.cancel();
  if (view_) view_->removeFromSuperview();
}

void Element::appear() {
  if (!mounted_ || appeared_ || !host_.window()) return;
  appeared_ = true;
  if (node_.data().onAppear) node_.data().onAppear();
}

void Element::appearAll() {
  appear();
  for (auto& c : std::vector<std::shared_ptr<Element>>(children_)) c->appearAll();
}

void Element::disappearAll() {
  for (auto& c : std::vector<std::shared_ptr<Element>>(children_)) c->disappearAll();
  if (!appeared_) return;
  appeared_ = false;
  if (node_.data().onDisappear) node_.data().onDisappear();
}

// ---- Views ----

std::shared_ptr<ui::View> Element::makeView() {
  const auto& d = node_.data();
  switch (node_.kind()) {
    case NodeKind::text: {
      auto label = ui::View::make<ui::Label>();
      label->setNumberOfLines(0);
      return label;
    }
    case NodeKind::image:
      return ui::View::make<ui::ImageView>();
    case NodeKind::button: {
      auto button = ui::View::make<ButtonView>();
      button->onPrimaryAction = [weak = weak_from_this()] {
        auto e = weak.lock();
        if (e && e->node_.data().action && !e->env_.disabled) e->node_.data().action();
      };
      button->onHighlightChange = [weak = weak_from_this()](bool pressed) {
        auto e = weak.lock();
        if (!e || e->pressed_ == pressed) return;
        e->pressed_ = pressed;
        if (e->env_.buttonStyle) e->invalidate();
      };
      return button;
    }
    case NodeKind::shape:
      return ui::View::make<ShapeView>();
    case NodeKind::scroll: {
      auto scroll = ui::View::make<ui::ScrollView>();
      return scroll;
    }
    case NodeKind::toggle: {
      auto sw = ui::View::make<ui::Switch>();
      sw->addAction(ui::ControlEvent::valueChanged, [weak = weak_from_this()](ui::Control& c) {
        auto e = weak.lock();
        if (e && e->node_.data().setOn) e->node_.data().setOn(static_cast<ui::Switch&>(c).isOn());
      });
      return sw;
    }
    case NodeKind::progress:
      return ui::View::make<ProgressBarView>();
    case NodeKind::activity: {
      auto spinner = ui::View::make<ui::ActivityIndicatorView>();
      spinner->startAnimating();
      return spinner;
    }
    case NodeKind::representable:
      if (d.makeView) {
        if (auto v = d.makeView()) return v;
      }
      return ui::View::make<ui::View>();
    default:
      return ui::View::make<ui::View>();
  }
}

void Element::applyAttributes(const NodeData& o, bool first) {
  const auto& d = node_.data();
  ui::View& v = *view_;
  auto kind = node_.kind();
  if (kind == NodeKind::color) {
    if (first || d.color != o.color) v.setBackgroundColor(d.color);
  } else if (kind == NodeKind::divider) {
    if (first) v.setBackgroundColor(kSeparator);
  } else if (first || d.backgroundColor != o.backgroundColor) {
    v.setBackgroundColor(d.backgroundColor.value_or(ui::Color::clear()));
  }
  if (first || d.opacity != o.opacity) v.setAlpha(d.opacity);
  if (first || d.hidden != o.hidden) v.setHidden(d.hidden);
  if (first || d.shadow != o.shadow) {
    if (d.shadow || !first) v.setShadow(d.shadow.value_or(ui::Shadow{}));
  }
  if (first || d.offset != o.offset || d.scaleX != o.scaleX || d.scaleY != o.scaleY || d.rotation != o.rotation) {
    v.setTransform(ui::AffineTransform::scale(d.scaleX, d.scaleY)
                       .concatenating(ui::AffineTransform::rotation(d.rotation))
                       .concatenating(ui::AffineTransform::translation(d.offset.x, d.offset.y)));
  }
  if (first || d.accessibilityIdentifier != o.accessibilityIdentifier)
    v.setAccessibilityIdentifier(d.accessibilityIdentifier);
  // A view that clips itself (a scroll view, a hosted table) keeps doing so; a clip shape adds to it.
  if (first) madeClipped_ = v.clipsToBounds();
  if (first || d.clip.has_value() != o.clip.has_value()) v.setClipsToBounds(madeClipped_ || d.clip.has_value());
  updateGestures();
}

void Element::updateGestures() {
  const auto& d = node_.data();
  if (d.onTap && !tap_) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak = weak_from_this()](ui::GestureRecognizer& g) {
      auto e = weak.lock();
      if (e && g.state() == ui::GestureRecognizer::State::recognized && e->node_.data().onTap) e->node_.data().onTap();
    });
    tap_ = tap;
    view_->addGestureRecognizer(tap);
  }
  if (tap_) {
    static_cast<ui::TapGestureRecognizer&>(*tap_).numberOfTapsRequired = d.tapCount;
    tap_->setEnabled(d.onTap && !env_.disabled);
  }
  if (d.drag && !drag_) {
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget([weak = weak_from_this()](ui::GestureRecognizer& g) {
      auto e = weak.lock();
      if (!e || !e->node_.data().drag) return;
      auto& p = static_cast<ui::PanGestureRecognizer&>(g);
      const ui::View* in = e->view_.get();
      DragValue value;
      value.translation = p.translationIn(in);
      value.location = p.locationIn(in);
      value.startLocation = value.location - value.translation;
      value.velocity = p.velocityIn(in);
      // Where a flick would carry on to, about a quarter of a second of the current speed.
      value.predictedEndTranslation = {value.translation.x + value.velocity.x * 0.25,
                                       value.translation.y + value.velocity.y * 0.25};
      const auto& drag = *e->node_.data().drag;
      using S = ui::GestureRecognizer::State;
      if ((g.state() == S::began || g.state() == S::changed) && drag.onChanged) drag.onChanged(value);
      if ((g.state() == S::ended || g.state() == S::cancelled) && drag.onEnded) drag.onEnded(value);
    });
    drag_ = pan;
    view_->addGestureRecognizer(pan);
  }
  if (drag_) {
    if (d.drag) static_cast<ui::PanGestureRecognizer&>(*drag_).minimumDistance = d.drag->minimumDistance;
    drag_->setEnabled(d.drag.has_value() && !env_.disabled);
  }
}

void Element::applyContent(const NodeData& o, bool first) {
  const auto& d = node_.data();
  switch (node_.kind()) {
    case NodeKind::text: {
      auto& label = static_cast<ui::Label&>(*view_);
      if (d.spans.empty()) {
        if (label.text() != d.text || !label.attributedText().runs.empty()) label.setText(d.text);
      } else {
        ui::AttributedString joined;
        for (const auto& span : d.spans) {
          ui::TextAttributes attributes;
          attributes.font = span.font;
          attributes.color = span.color;
          joined.append(span.text, attributes);
        }
        if (label.attributedText() != joined) label.setAttributedText(std::move(joined));
      }
      ui::Font font = env_.font.value_or(ui::Font{});
      if (label.font() != font) label.setFont(font);
      ui::Color color = env_.foreground.value_or(ui::Color::black());
      if (label.textColor() != color) label.setTextColor(color);
      int lines = env_.lineLimit.value_or(0);
      if (label.numberOfLines() != lines) label.setNumberOfLines(lines);
      auto align = textAlignment(env_.textAlignment);
      if (label.textAlignment() != align) label.setTextAlignment(align);
      break;
    }
    case NodeKind::image: {
      auto& iv = static_cast<ui::ImageView&>(*view_);
      if (iv.image() != d.image) iv.setImage(d.image);
      auto mode = d.scaledToFit ? ui::ContentMode::scaleAspectFit : ui::ContentMode::scaleToFill;
      if (iv.contentMode() != mode) iv.setContentMode(mode);
      if (first || env_.foreground != appliedTint_) {
        appliedTint_ = env_.foreground;
        iv.setTintColor(env_.foreground);
      }
      break;
    }
    case NodeKind::button: {
      auto& b = static_cast<ButtonView&>(*view_);
      b.setStyled(env_.buttonStyle != nullptr);
      if (b.isEnabled() == env_.disabled) b.setEnabled(!env_.disabled);
      break;
    }
    case NodeKind::shape: {
      ShapeStyle s;
      s.shape = d.shape;
      s.stroke = d.strokeColor;
      s.lineWidth = d.lineWidth;
      s.lineCap = d.strokeStyle.lineCap;
      s.lineJoin = d.strokeStyle.lineJoin;
      s.miterLimit = d.strokeStyle.miterLimit;
      s.dash = d.strokeStyle.dash;
      s.dashPhase = d.strokeStyle.dashPhase;
      s.trimFrom = d.trimFrom;
      s.trimTo = d.trimTo;
      // A shape without colours fills with the foreground colour, as the platform's do.
      s.fill = d.fillColor
                   ? d.fillColor
                   : (d.strokeColor ? std::nullopt : std::optional(env_.foreground.value_or(ui::Color::black())));
      static_cast<ShapeView&>(*view_).setStyle(s);
      break;
    }
    case NodeKind::scroll: {
      auto& sv = static_cast<ui::ScrollView&>(*view_);
      bool vertical = d.axis == Axis::vertical;
      if (sv.showsVerticalScrollIndicator() != (d.showsIndicators && vertical))
        sv.setShowsVerticalScrollIndicator(d.showsIndicators && vertical);
      if (sv.showsHorizontalScrollIndicator() != (d.showsIndicators && !vertical))
        sv.setShowsHorizontalScrollIndicator(d.showsIndicators && !vertical);
      break;
    }
    case NodeKind::toggle: {
      auto& sw = static_cast<ui::Switch&>(*view_);
      bool on = d.getOn ? d.getOn() : false;
      if (sw.isOn() != on) sw.setOn(on, !first);
      if (sw.isEnabled() == env_.disabled) sw.setEnabled(!env_.disabled);
      if (d.tint && (first || d.tint != o.tint)) sw.setOnTintColor(d.tint);
      break;
    }
    case NodeKind::progress: {
      auto& bar = static_cast<ProgressBarView&>(*view_);
      bar.setProgress(d.progress);
      bar.setBarTint(d.tint.value_or(env_.foreground.value_or(kAccent)));
      break;
    }
    case NodeKind::activity:
      if (env_.foreground || d.tint)
        static_cast<ui::ActivityIndicatorView&>(*view_).setColor(d.tint.value_or(*env_.foreground));
      break;
    case NodeKind::representable:
      // A hosted control takes the accent the tree gives it, as the platform's own do.
      if (first || d.tint != o.tint) view_->setTintColor(d.tint);
      if (d.updateView) d.updateView(*view_);
      break;
    default:
      break;
  }
}

}  // namespace declarative

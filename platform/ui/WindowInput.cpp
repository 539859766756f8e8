// Input dispatch: presses go to the hit view's gesture recognisers and to the first view up its
// chain that takes them, which then owns the drags and the release; wheel events go up the hit
// view's chain; keys to the first responder's; moves drive hover and the cursor.

#include <algorithm>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/HoverGestureRecognizer.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInputState.h"

namespace ui {

using State = GestureRecognizer::State;

namespace {

bool leftPossible(State from, State to) {
  return from == State::possible && (to == State::began || to == State::ended);
}

bool simultaneous(GestureRecognizer& a, GestureRecognizer& b) {
  if (auto d = a.delegate.lock(); d && d->gestureRecognizerShouldRecognizeSimultaneously(a, b)) return true;
  if (auto d = b.delegate.lock(); d && d->gestureRecognizerShouldRecognizeSimultaneously(b, a)) return true;
  return false;
}

template <typename T>
std::vector<std::shared_ptr<T>> lockAll(const std::vector<std::weak_ptr<T>>& v) {
  std::vector<std::shared_ptr<T>> out;
  for (auto& w : v)
    if (auto s = w.lock()) out.push_back(std::move(s));
  return out;
}

// Views in tree order, for moving focus with Tab.
void collectFocusable(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out) {
  if (v->isHidden() || v->alpha() <= 0 || !v->isUserInteractionEnabled()) return;
  if (v->canBecomeFirstResponder()) out.push_back(v);
  for (auto& s : v->subviews()) collectFocusable(s, out);
}

}  // namespace

// Settles a press among its recognisers: the first to recognise wins unless it may share, and
// it takes the press from the view when it cancels touches.
class WindowGestureArena : public detail::GestureArena {
 public:
  void recognizerDidChangeState(GestureRecognizer& g, State from) override;

  // Nearest the hit view first; one waiting for a further tap stays after the release.
  std::vector<std::weak_ptr<GestureRecognizer>> recognizers;
  Event lastPressEvent;
  std::function<void(const Event&)> cancelPress;
};

void WindowGestureArena::recognizerDidChangeState(GestureRecognizer& g, State from) {
  if (!leftPossible(from, g.state())) return;
  auto members = lockAll(recognizers);
  if (std::none_of(members.begin(), members.end(), [&](auto& m) { return m.get() == &g; })) return;
  for (auto& other : members) {
    if (other.get() == &g || simultaneous(g, *other)) continue;
    other->forceCancel(lastPressEvent);
  }
  if (g.cancelsTouchesInView && cancelPress) cancelPress(lastPressEvent);
}

void Window::sendEvent(const Event& e) {
  if (!input_) input_ = std::make_unique<InputState>();
  InputState& st = *input_;
  if (!st.arena) {
    auto arena = std::make_shared<WindowGestureArena>();
    arena->cancelPress = [this](const Event& ev) {
      InputState& s = *input_;
      s.pressCancelled = true;
      if (auto owner = s.pressOwner.lock()) {
        s.pressOwner.reset();
        owner->mouseCancelled(ev);
      }
    };
    st.arena = arena;
  }
  auto self = weak_from_this().lock();  // handlers may drop the window's last owner

  switch (e.type) {
    case EventType::mouseDown: {
      // A press still open (its release got lost) ends first.
      if (st.pressing) {
        if (auto owner = st.pressOwner.lock()) owner->mouseCancelled(e);
        for (auto& g : lockAll(st.arena->recognizers)) {
          g->forceCancel(e);
          g->endTracking();
        }
        st.arena->recognizers.clear();
      }
      st.pressing = true;
      st.pressCancelled = false;
      st.pressOwner.reset();
      st.arena->lastPressEvent = e;
      auto hit = hitTest(e.location);
      st.pressView = hit;

      std::vector<std::shared_ptr<GestureRecognizer>> fresh;
      Touch touch{e, hit};
      for (View* v = hit.get(); v; v = v->superview()) {
        for (auto& g : v->gestureRecognizers()) {
          if (!g->isEnabled() || g->button != e.button) continue;
          if (dynamic_cast<HoverGestureRecognizer*>(g.get())) continue;
          if (auto d = g->delegate.lock(); d && !d->gestureRecognizerShouldReceive(*g, touch)) continue;
          fresh.push_back(g);
        }
      }
      // Recognisers waiting for a further tap that this press does not reach give up.
      for (auto& old : lockAll(st.arena->recognizers))
        if (std::find(fresh.begin(), fresh.end(), old) == fresh.end()) old->forceFail();
      st.arena->recognizers.assign(fresh.begin(), fresh.end());
      for (auto& g : fresh) g->beginTracking(e, st.arena);

      if (!st.pressCancelled) {
        for (auto v = hit; v; v = v->superviewShared()) {
          if (v->mouseDown(e)) {
            if (!st.pressCancelled)
              st.pressOwner = v;
            else
              v->mouseCancelled(e);
            break;
          }
        }
      }
      break;
    }
    case EventType::mouseDragged:
    case EventType::mouseUp: {
      if (!st.pressing) {
        if (e.type == EventType::mouseDragged) updateHover(e);
        break;
      }
      st.arena->lastPressEvent = e;
      auto members = lockAll(st.arena->recognizers);
      for (auto& g : members) g->handle(e);
      if (auto owner = st.pressOwner.lock()) {
        if (owner->window() != this) {
          // Taken out of the window mid-press: it hears that the press is over, nothing more.
          st.pressOwner.reset();
          owner->mouseCancelled(e);
        } else if (e.type == EventType::mouseDragged) {
          owner->mouseDragged(e);
        } else {
          st.pressOwner.reset();
          owner->mouseUp(e);
        }
      }
      if (e.type == EventType::mouseUp) {
        st.pressing = false;
        st.pressOwner.reset();
        st.pressView.reset();
        for (auto& g : members) g->endTracking();
        // Keep those that wait for a further tap or for another recogniser to fail.
        std::vector<std::weak_ptr<GestureRecognizer>> keep;
        for (auto& g : members)
          if (g->state() == State::possible && (g->isAwaitingNextPress() || g->pending_)) keep.push_back(g);
        st.arena->recognizers = std::move(keep);
        Event moved = e;
        moved.type = EventType::mouseMoved;
        updateHover(moved);
      }
      break;
    }
    case EventType::mouseMoved:
    case EventType::mouseExited:
      if (!st.pressing) updateHover(e);
      break;
    case EventType::scrollWheel: {
      for (auto v = hitTest(e.location); v; v = v->superviewShared())
        if (v->scrollWheel(e)) break;
      break;
    }
    case EventType::keyDown:
    case EventType::keyUp:
    case EventType::textInput: {
      std::shared_ptr<View> responder = firstResponder_.lock();
      bool handled = false;
      for (auto v = responder; v && !handled; v = v->superviewShared())
        handled = e.type == EventType::keyUp ? v->keyUp(e) : v->keyDown(e);
      if (!handled && e.type == EventType::keyDown && e.key == Key::tab) {
        std::vector<std::shared_ptr<View>> order;
        collectFocusable(shared_from_this(), order);
        if (order.empty()) break;
        auto it = std::find(order.begin(), order.end(), responder);
        std::size_t n = order.size();
        std::size_t next;
        if (it == order.end())
          next = e.modifiers.shift ? n - 1 : 0;
        else
          next = (static_cast<std::size_t>(it - order.begin()) + (e.modifiers.shift ? n - 1 : 1)) % n;
        makeFirstResponder(order[next].get());
      }
      break;
    }
  }
}

void Window::updateHover(const Event& e) {
  if (!input_) input_ = std::make_unique<InputState>();
  InputState& st = *input_;
  std::shared_ptr<View> target = e.type == EventType::mouseExited ? nullptr : hitTest(e.location);

  std::vector<std::shared_ptr<View>> chain;
  for (auto v = target; v; v = v->superviewShared()) chain.push_back(v);
  auto old = lockAll(st.hoverChain);
  auto contains = [](const std::vector<std::shared_ptr<View>>& c, const View* v) {
    return std::any_of(c.begin(), c.end(), [v](auto& x) { return x.get() == v; });
  };
  auto forHover = [](View& v, auto&& fn) {
    auto gestures = v.gestureRecognizers();
    for (auto& g : gestures)
      if (auto h = std::dynamic_pointer_cast<HoverGestureRecognizer>(g)) fn(*h);
  };
  auto forPointer = [](View& v, auto&& fn) {
    auto interactions = v.interactions();
    for (auto& i : interactions)
      if (auto p = std::dynamic_pointer_cast<PointerInteraction>(i)) fn(*p);
  };

  // Leaving views first, deepest first; then entering ones, outermost first.
  for (auto& v : old) {
    if (contains(chain, v.get())) continue;
    v->setHovered(false);
    v->mouseExited(e);
    forHover(*v, [&](HoverGestureRecognizer& h) { h.pointerExited(e); });
    forPointer(*v, [](PointerInteraction& p) { p.pointerExited(); });
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto& v = *it;
    if (contains(old, v.get())) {
      v->mouseMoved(e);
      forHover(*v, [&](HoverGestureRecognizer& h) { h.pointerMoved(e); });
    } else {
      v->setHovered(true);
      v->mouseEntered(e);
      forHover(*v, [&](HoverGestureRecognizer& h) { h.pointerEntered(e); });
      forPointer(*v, [](PointerInteraction& p) { p.pointerEntered(); });
    }
  }
  st.hoverChain.assign(chain.begin(), chain.end());
  hovered_ = target;
  resolveCursor();
}

void Window::resolveCursor() {
  // The nearest view up the hovered chain that names a cursor, or whose pointer interaction
  // has a style; the arrow over any other view; none outside the window.
  std::optional<Cursor> cursor;
  if (input_ && hovered_.lock()) {
    cursor = Cursor::arrow;
    bool found = false;
    for (auto& v : lockAll(input_->hoverChain)) {
      if (v->cursor()) {
        cursor = v->cursor();
        break;
      }
      for (auto& i : v->interactions())
        if (auto p = std::dynamic_pointer_cast<PointerInteraction>(i))
          if (auto style = p->style()) {
            cursor = style->cursor;
            found = true;
            break;
          }
      if (found) break;
    }
  }
  if (cursor != currentCursor_) {
    currentCursor_ = cursor;
    if (onCursorChange) onCursorChange(cursor);
  }
}

}  // namespace ui

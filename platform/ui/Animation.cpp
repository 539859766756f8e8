#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <variant>

#include "platform/runloop/DisplayLink.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;

// The animator's notes on views (View keeps the fields; only this file touches them).
class AnimationBookkeeping {
 public:
  static bool hasTracks(const View& v) { return v.animationTracks_ > 0; }
  static void trackAdded(View& v) { ++v.animationTracks_; }
  static void trackRemoved(View& v) {
    if (v.animationTracks_ > 0) --v.animationTracks_;
  }
  // Marks v and its ancestors; an ancestor of a marked view is always marked too.
  static void markGeometry(View* v, std::uint64_t epoch) {
    for (; v && v->geometryAnimatedEpoch_ != epoch; v = v->superview_) v->geometryAnimatedEpoch_ = epoch;
  }
  static bool geometryMarked(const View& v, std::uint64_t epoch) { return v.geometryAnimatedEpoch_ == epoch; }
};

namespace {

using Value = std::variant<Rect, Point, AffineTransform, double, Color>;

double mix(double a, double b, double t) { return a + (b - a) * t; }

Value lerp(const Value& from, const Value& to, double t) {
  if (from.index() != to.index()) return to;
  if (auto* a = std::get_if<Rect>(&from)) {
    auto& b = std::get<Rect>(to);
    return Rect{mix(a->x(), b.x(), t), mix(a->y(), b.y(), t), mix(a->width(), b.width(), t),
                mix(a->height(), b.height(), t)};
  }
  if (auto* a = std::get_if<Point>(&from)) {
    auto& b = std::get<Point>(to);
    return Point{mix(a->x, b.x, t), mix(a->y, b.y, t)};
  }
  if (auto* a = std::get_if<AffineTransform>(&from)) {
    auto& b = std::get<AffineTransform>(to);
    return AffineTransform{mix(a->a, b.a, t), mix(a->b, b.b, t),   mix(a->c, b.c, t),
                           mix(a->d, b.d, t), mix(a->tx, b.tx, t), mix(a->ty, b.ty, t)};
  }
  if (auto* a = std::get_if<double>(&from)) return mix(*a, std::get<double>(to), t);
  auto& a = std::get<Color>(from);
  auto& b = std::get<Color>(to);
  auto c = [&](double x, double y) { return std::clamp(mix(x, y, t), 0.0, 1.0); };
  return Color{c(a.r, b.r), c(a.g, b.g), c(a.b, b.b), c(a.a, b.a)};
}

Value readModel(const View& v, AnimatableProperty p) {
  switch (p) {
    case AnimatableProperty::bounds:
      return v.bounds();
    case AnimatableProperty::center:
      return v.center();
    case AnimatableProperty::transform:
      return v.transform();
    case AnimatableProperty::alpha:
      return v.alpha();
    case AnimatableProperty::backgroundColor:
      return v.backgroundColor();
  }
  return 0.0;
}

void writeModel(View& v, AnimatableProperty p, const Value& value) {
  switch (p) {
    case AnimatableProperty::bounds:
      v.setBounds(std::get<Rect>(value));
      break;
    case AnimatableProperty::center:
      v.setCenter(std::get<Point>(value));
      break;
    case AnimatableProperty::transform:
      v.setTransform(std::get<AffineTransform>(value));
      break;
    case AnimatableProperty::alpha:
      v.setAlpha(std::get<double>(value));
      break;
    case AnimatableProperty::backgroundColor:
      v.setBackgroundColor(std::get<Color>(value));
      break;
  }
}

// Cubic Bézier timing curve through (0,0), (x1,y1), (x2,y2), (1,1).
double bezier(double x1, double y1, double x2, double y2, double x) {
  auto coord = [](double p1, double p2, double t) {
    double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  double lo = 0, hi = 1, t = x;
  for (int i = 0; i < 40; ++i) {
    t = (lo + hi) / 2;
    if (coord(x1, x2, t) < x)
      lo = t;
    else
      hi = t;
  }
  return coord(y1, y2, t);
}

double ease(AnimationCurve c, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  switch (c) {
    case AnimationCurve::linear:
      return x;
    case AnimationCurve::easeIn:
      return bezier(0.42, 0, 1, 1, x);
    case AnimationCurve::easeOut:
      return bezier(0, 0, 0.58, 1, x);
    case AnimationCurve::easeInOut:
      return bezier(0.42, 0, 0.58, 1, x);
  }
  return x;
}

// A unit step response of a damped spring, tuned to settle within the duration.
double spring(double damping, double velocity, double duration, double x) {
  if (x >= 1) return 1;
  double z = std::clamp(damping, 0.05, 10.0);
  double t = x * duration;
  double w0 = std::log(1000.0) / (std::min(z, 1.0) * duration);
  if (z < 1) {
    double wd = w0 * std::sqrt(1 - z * z);
    return 1 - std::exp(-z * w0 * t) * (std::cos(wd * t) + (z * w0 - velocity) / wd * std::sin(wd * t));
  }
  if (z == 1) return 1 - std::exp(-w0 * t) * (1 + (w0 - velocity) * t);
  double s = std::sqrt(z * z - 1);
  double r1 = -w0 * (z - s), r2 = -w0 * (z + s);
  // x(0) = 0, x'(0) = velocity for the displacement 1 - progress.
  double c2 = (-velocity - r1) / (r2 - r1);
  double c1 = 1 - c2;
  return 1 - (c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t));
}

struct Group {
  AnimationCompletion completion;
  int liveTracks = 0;
  bool interrupted = false;
  bool done = false;
  bool allowUserInteraction = false;
  runloop::Cancellable endTimer;
};

struct Segment {
  double start, length;  // fractions of the duration
  Value from, to;
};

struct Timing {
  double start = 0;  // absolute, after the delay
  double duration = 0;
  AnimationOptions options;
  bool isSpring = false;
  double damping = 1, velocity = 0;
  double total() const {
    double period = options.autoreverse ? 2 * duration : duration;
    if (!options.repeat) return period;
    if (options.repeatCount <= 0) return std::numeric_limits<double>::infinity();
    return period * options.repeatCount;
  }
  double end() const { return start + total(); }
};

struct Track {
  std::weak_ptr<View> view;
  AnimatableProperty property;
  std::shared_ptr<Group> group;
  Timing timing;
  Value from, to;
  std::vector<Segment> keyframes;  // empty: from -> to
  Rect lastDirty;
  std::optional<Value> lastValue;  // what lastDirty was painted with; none before the first frame

  // nullopt once finished
  std::optional<Value> valueAt(double now) const {
    double local = now - timing.start;
    if (local >= timing.total() || timing.duration <= 0) return std::nullopt;
    double d = timing.duration;
    double x;
    if (local < 0) {
      x = 0;
    } else {
      double period = timing.options.autoreverse ? 2 * d : d;
      double phase = std::fmod(local, period);
      x = phase <= d ? phase / d : (2 * d - phase) / d;
    }
    if (!keyframes.empty()) {
      Value v = from;
      for (auto& s : keyframes) {
        if (x >= s.start + s.length) {
          v = s.to;
        } else {
          if (x >= s.start) v = lerp(s.from, s.to, s.length > 0 ? (x - s.start) / s.length : 1);
          break;
        }
      }
      return v;
    }
    double e = timing.isSpring ? spring(timing.damping, timing.velocity, d, x) : ease(timing.options.curve, x);
    return lerp(from, to, e);
  }
};

struct Record {
  std::weak_ptr<View> view;
  AnimatableProperty property;
  Value before;
};

struct Keyframe {
  double start, length;
  std::vector<Record> touched;
};

struct Transaction {
  Timing timing;
  bool keyframes = false;
  std::vector<Record> records;                                // first value of each property in the transaction
  std::optional<Keyframe> current;                            // keyframe being recorded
  std::vector<std::pair<Keyframe, std::vector<Value>>> done;  // keyframes and their end values
};

bool movesGeometry(AnimatableProperty p) {
  return p == AnimatableProperty::bounds || p == AnimatableProperty::center || p == AnimatableProperty::transform;
}

class Animator {
 public:
  std::vector<Transaction*> stack;
  int suppressed = 0;
  std::unordered_map<const View*, std::vector<std::shared_ptr<Track>>> byView;
  std::shared_ptr<Group> lastGroup;
  std::shared_ptr<runloop::DisplayLink> link;
  // Tracks of bounds, center or transform in byView, of live views or not. Views are marked
  // with the epoch when one of theirs is added; once none is left, the epoch moves on and every
  // mark lapses at once.
  std::size_t geometryTracks = 0;
  std::uint64_t epoch = 1;

  // Every track put into byView passes here, and every one taken out passes untracked().
  void tracked(const Track& t, View& v) {
    AnimationBookkeeping::trackAdded(v);
    if (!movesGeometry(t.property)) return;
    ++geometryTracks;
    AnimationBookkeeping::markGeometry(&v, epoch);
  }
  void untracked(const Track& t) {
    if (auto v = t.view.lock()) AnimationBookkeeping::trackRemoved(*v);
    if (movesGeometry(t.property) && --geometryTracks == 0) ++epoch;
  }

  const Track* find(const View& v, AnimatableProperty p) const {
    if (!AnimationBookkeeping::hasTracks(v)) return nullptr;
    auto it = byView.find(&v);
    if (it == byView.end()) return nullptr;
    for (auto& t : it->second)
      if (t->property == p && t->view.lock().get() == &v) return t.get();
    return nullptr;
  }

  Value presentedValue(const View& v, AnimatableProperty p) const {
    if (auto* t = find(v, p))
      if (auto val = t->valueAt(runloop::RunLoop::main().now())) return *val;
    return readModel(v, p);
  }

  void record(View& v, AnimatableProperty p) {
    if (suppressed > 0 || stack.empty()) return;
    auto weak = v.weak_from_this();
    if (weak.expired()) return;
    Transaction& tx = *stack.back();
    auto same = [&](const Record& r) { return r.property == p && r.view.lock().get() == &v; };
    auto before = [&] { return tx.timing.options.beginFromCurrentState ? presentedValue(v, p) : readModel(v, p); };
    if (std::none_of(tx.records.begin(), tx.records.end(), same)) tx.records.push_back({weak, p, before()});
    if (tx.current && std::none_of(tx.current->touched.begin(), tx.current->touched.end(), same))
      tx.current->touched.push_back({weak, p, readModel(v, p)});
  }

  void finishGroup(const std::shared_ptr<Group>& g, bool finished) {
    if (g->done) return;
    g->done = true;
    g->endTimer.cancel();
    if (g->completion) {
      auto c = std::move(g->completion);
      c(finished);
    }
  }

  // value: the track's value this frame. A track that shows the same value at the same place
  // as at its last frame (waiting out its delay, or holding between keyframes) repaints nothing.
  void dirty(Track& t, const std::optional<Value>& value = std::nullopt) {
    auto v = t.view.lock();
    if (!v) return;
    Window* w = v->window();
    if (!w) return;
    Rect frame = presented(*v).frame();
    Rect r = frame;
    if (View* s = v->superview()) r = s->convertRectTo(frame, nullptr);
    if (value && value == t.lastValue && r == t.lastDirty) return;
    t.lastValue = value;
    w->addDirtyRect(r.united(t.lastDirty));
    t.lastDirty = r;
  }

  // Takes a track out; an interrupted one makes its group finish with false.
  void removeTrack(const std::shared_ptr<Track>& t, bool interrupted) {
    untracked(*t);
    auto g = t->group;
    dirty(*t);
    if (auto v = t->view.lock()) {
      auto model = v->frame();
      if (Window* w = v->window()) {
        Rect r = v->superview() ? v->superview()->convertRectTo(model, nullptr) : model;
        w->addDirtyRect(r);
      }
    }
    if (interrupted) g->interrupted = true;
    if (--g->liveTracks == 0 && interrupted && !g->done) {
      g->endTimer.cancel();
      auto keep = g;
      runloop::RunLoop::main().async([this, keep] { finishGroup(keep, false); });
    }
  }

  void addTrack(std::shared_ptr<Track> t) {
    auto v = t->view.lock();
    if (!v) return;
    auto& list = byView[v.get()];
    for (auto it = list.begin(); it != list.end();) {
      if ((*it)->property == t->property || (*it)->view.expired()) {
        auto old = *it;
        it = list.erase(it);
        removeTrack(old, !old->view.expired());
      } else {
        ++it;
      }
    }
    t->group->liveTracks++;
    tracked(*t, *v);
    Track& added = *t;
    list.push_back(std::move(t));
    // Where the view shows as the track starts: its first frame repaints what the view leaves
    // there as well as where it goes.
    Rect shown = presented(*v).frame();
    if (View* s = v->superview()) shown = s->convertRectTo(shown, nullptr);
    added.lastDirty = shown;
  }

  void startLink() {
    if (link && link->isValid()) link->invalidate();
    link = runloop::DisplayLink::create([this](double, double) { tick(); });
  }

  void tick() {
    double now = runloop::RunLoop::main().now();
    for (auto it = byView.begin(); it != byView.end();) {
      auto& list = it->second;
      for (auto t = list.begin(); t != list.end();) {
        std::optional<Value> value = (*t)->view.expired() ? std::nullopt : (*t)->valueAt(now);
        if (!value) {
          auto old = *t;
          t = list.erase(t);
          untracked(*old);
          old->group->liveTracks--;
          if (auto v = old->view.lock()) dirty(*old);
        } else {
          dirty(**t, value);
          ++t;
        }
      }
      it = list.empty() ? byView.erase(it) : std::next(it);
    }
    if (byView.empty() && link) {
      link->invalidate();
      link.reset();
    }
  }

  void commit(Transaction& tx, AnimationCompletion completion) {
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    group->allowUserInteraction = tx.timing.options.allowUserInteraction;
    lastGroup = group;
    if (tx.keyframes) {
      for (auto& r : tx.records) {
        auto v = r.view.lock();
        if (!v) continue;
        auto t = std::make_shared<Track>();
        t->view = r.view;
        t->property = r.property;
        t->group = group;
        t->timing = tx.timing;
        t->from = r.before;
        t->to = readModel(*v, r.property);
        for (auto& [kf, ends] : tx.done)
          for (std::size_t i = 0; i < kf.touched.size(); ++i)
            if (kf.touched[i].property == r.property && kf.touched[i].view.lock() == v)
              t->keyframes.push_back({kf.start, kf.length, kf.touched[i].before, ends[i]});
        std::stable_sort(t->keyframes.begin(), t->keyframes.end(),
                         [](const Segment& a, const Segment& b) { return a.start < b.start; });
        addTrack(std::move(t));
      }
    } else {
      for (auto& r : tx.records) {
        auto v = r.view.lock();
        if (!v) continue;
        Value to = readModel(*v, r.property);
        if (to == r.before) continue;  // nothing moves; a running animation keeps going
        auto t = std::make_shared<Track>();
        t->view = r.view;
        t->property = r.property;
        t->group = group;
        t->timing = tx.timing;
        t->from = r.before;
        t->to = to;
        addTrack(std::move(t));
      }
    }
    double end = tx.timing.end();
    if (std::isfinite(end)) {
      std::weak_ptr<Group> weak = group;
      group->endTimer = runloop::RunLoop::main().asyncAt(end, [this, weak] {
        auto g = weak.lock();
        if (!g) return;
        double now = runloop::RunLoop::main().now();
        for (auto& [key, list] : byView)
          for (auto& t : list)
            if (t->group == g && !t->valueAt(now)) dirty(*t);
        finishGroup(g, !g->interrupted);
      });
      // The end timer alone holds the group once its tracks are gone.
      groupsKeepAlive(group);
    }
    if (group->liveTracks > 0) startLink();
  }

  void groupsKeepAlive(const std::shared_ptr<Group>& g) {
    // Tracks hold their group; a group without tracks is held until its end by this list.
    alive.erase(std::remove_if(alive.begin(), alive.end(), [](auto& x) { return x->done; }), alive.end());
    alive.push_back(g);
  }
  std::vector<std::shared_ptr<Group>> alive;
};

Animator& animator() {
  static Animator* a = new Animator;  // outlives views destroyed at exit
  return *a;
}

void run(Timing timing, const std::function<void()>& changes, AnimationCompletion completion) {
  Transaction tx;
  timing.start = runloop::RunLoop::main().now() + timing.start;
  tx.timing = timing;
  auto& a = animator();
  a.stack.push_back(&tx);
  if (changes) changes();
  a.stack.pop_back();
  a.commit(tx, std::move(completion));
}

}  // namespace

void animate(double duration, std::function<void()> changes, AnimationCompletion completion) {
  animate(duration, 0, AnimationOptions{}, std::move(changes), std::move(completion));
}

void animate(double duration, double delay, AnimationOptions options, std::function<void()> changes,
             AnimationCompletion completion) {
  Timing t;
  t.start = std::max(0.0, delay);
  t.duration = std::max(0.0, duration);
  t.options = options;
  run(t, changes, std::move(completion));
}

void animateSpring(double duration, double delay, double dampingRatio, double initialVelocity, AnimationOptions options,
                   std::function<void()> changes, AnimationCompletion completion) {
  Timing t;
  t.start = std::max(0.0, delay);
  t.duration = std::max(0.0, duration);
  t.options = options;
  t.isSpring = true;
  t.damping = dampingRatio;
  t.velocity = initialVelocity;
  run(t, changes, std::move(completion));
}

void animateKeyframes(double duration, double delay, std::function<void(const AddKeyframe&)> keyframes,
                      AnimationCompletion completion) {
  auto& a = animator();
  Transaction tx;
  tx.keyframes = true;
  tx.timing.start = runloop::RunLoop::main().now() + std::max(0.0, delay);
  tx.timing.duration = std::max(0.0, duration);
  tx.timing.options.curve = AnimationCurve::linear;
  a.stack.push_back(&tx);
  AddKeyframe add = [&](double start, double length, std::function<void()> changes) {
    tx.current = Keyframe{std::clamp(start, 0.0, 1.0), std::clamp(length, 0.0, 1.0), {}};
    if (changes) changes();
    std::vector<Value> ends;
    for (auto& r : tx.current->touched) {
      auto v = r.view.lock();
      ends.push_back(v ? readModel(*v, r.property) : r.before);
    }
    tx.done.emplace_back(std::move(*tx.current), std::move(ends));
    tx.current.reset();
  };
  if (keyframes) keyframes(add);
  a.stack.pop_back();
  a.commit(tx, std::move(completion));
}

void performWithoutAnimation(const std::function<void()>& changes) {
  auto& a = animator();
  ++a.suppressed;
  if (changes) changes();
  --a.suppressed;
}

void removeAllAnimations(View& view) {
  auto& a = animator();
  auto it = a.byView.find(&view);
  if (it == a.byView.end()) return;
  auto list = std::move(it->second);
  a.byView.erase(it);
  for (auto& t : list) a.removeTrack(t, true);
}

bool hasAnimations(const View& view) {
  if (!AnimationBookkeeping::hasTracks(view)) return false;
  auto& a = animator();
  auto it = a.byView.find(&view);
  if (it == a.byView.end()) return false;
  double now = runloop::RunLoop::main().now();
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](auto& t) { return t->view.lock().get() == &view && t->valueAt(now); });
}

bool anyAnimationsRunning() {
  double now = runloop::RunLoop::main().now();
  for (auto& [key, list] : animator().byView)
    for (auto& t : list)
      if (!t->view.expired() && t->valueAt(now)) return true;
  return false;
}

void viewPropertyWillChange(View& view, AnimatableProperty property) { animator().record(view, property); }

bool mayPresentOffModel(const View& view) {
  const auto& a = animator();
  return a.geometryTracks > 0 && AnimationBookkeeping::geometryMarked(view, a.epoch);
}

void viewDidMoveInTree(View& view) {
  auto& a = animator();
  if (mayPresentOffModel(view)) AnimationBookkeeping::markGeometry(view.superview(), a.epoch);
}

Rect PresentedValues::frame() const {
  Rect local{-bounds.width() / 2, -bounds.height() / 2, bounds.width(), bounds.height()};
  Rect r = transform.apply(local);
  return r.offsetBy(center.x, center.y);
}

PresentedValues presented(const View& v) {
  auto& a = animator();
  PresentedValues p;
  if (!AnimationBookkeeping::hasTracks(v) || a.byView.find(&v) == a.byView.end()) {
    p.bounds = v.bounds();
    p.center = v.center();
    p.transform = v.transform();
    p.alpha = v.alpha();
    p.backgroundColor = v.backgroundColor();
    return p;
  }
  p.bounds = std::get<Rect>(a.presentedValue(v, AnimatableProperty::bounds));
  p.center = std::get<Point>(a.presentedValue(v, AnimatableProperty::center));
  p.transform = std::get<AffineTransform>(a.presentedValue(v, AnimatableProperty::transform));
  p.alpha = std::get<double>(a.presentedValue(v, AnimatableProperty::alpha));
  p.backgroundColor = std::get<Color>(a.presentedValue(v, AnimatableProperty::backgroundColor));
  return p;
}

Rect presentedFrame(const View& v) { return presented(v).frame(); }
Rect presentedBounds(const View& v) { return std::get<Rect>(animator().presentedValue(v, AnimatableProperty::bounds)); }
Point presentedCenter(const View& v) {
  return std::get<Point>(animator().presentedValue(v, AnimatableProperty::center));
}
AffineTransform presentedTransform(const View& v) {
  return std::get<AffineTransform>(animator().presentedValue(v, AnimatableProperty::transform));
}
double presentedAlpha(const View& v) {
  return std::get<double>(animator().presentedValue(v, AnimatableProperty::alpha));
}
Color presentedBackgroundColor(const View& v) {
  return std::get<Color>(animator().presentedValue(v, AnimatableProperty::backgroundColor));
}

bool acceptsInteractionWhileAnimating(const View& v) {
  if (!AnimationBookkeeping::hasTracks(v)) return true;
  auto& a = animator();
  auto it = a.byView.find(&v);
  if (it == a.byView.end()) return true;
  double now = runloop::RunLoop::main().now();
  for (auto& t : it->second)
    if (t->valueAt(now) && !t->group->allowUserInteraction) return false;
  return true;
}

// ---- PropertyAnimator ----

PropertyAnimator::PropertyAnimator(double duration, AnimationCurve curve, std::function<void()> animations)
    : duration_(duration), curve_(curve) {
  if (animations) animations_.push_back(std::move(animations));
}

PropertyAnimator::~PropertyAnimator() = default;

void PropertyAnimator::addAnimations(std::function<void()> animations) {
  if (animations) animations_.push_back(std::move(animations));
}

void PropertyAnimator::addCompletion(std::function<void(Position)> completion) {
  if (completion) completions_.push_back(std::move(completion));
}

void PropertyAnimator::startAnimation(double afterDelay) {
  if (running_) return;
  running_ = true;
  startTime_ = runloop::RunLoop::main().now() + afterDelay;
  generation_ = std::make_shared<int>(0);
  std::weak_ptr<int> gen = generation_;
  std::weak_ptr<PropertyAnimator> weak = weak_from_this();
  AnimationOptions o;
  o.curve = curve_;
  auto animations = animations_;
  PropertyAnimator* raw = this;
  animate(
      duration_, afterDelay, o,
      [animations] {
        for (auto& a : animations) a();
      },
      [gen, weak, raw](bool) {
        if (gen.expired()) return;
        // Held by a shared_ptr or not, the animator must still be alive for its generation.
        auto keep = weak.lock();
        raw->running_ = false;
        auto completions = raw->completions_;
        for (auto& c : completions) c(Position::end);
      });
  group_ = animator().lastGroup;
}

void PropertyAnimator::stopAnimation(bool withoutFinishing) {
  if (!running_) return;
  running_ = false;
  generation_.reset();
  // What is on screen becomes the model.
  auto& a = animator();
  auto g = std::static_pointer_cast<Group>(group_.lock());
  if (g) {
    double now = runloop::RunLoop::main().now();
    std::vector<std::shared_ptr<Track>> ours;
    for (auto& [key, list] : a.byView)
      for (auto& t : list)
        if (t->group == g) ours.push_back(t);
    for (auto& t : ours) {
      auto v = t->view.lock();
      if (!v) continue;
      auto value = t->valueAt(now).value_or(readModel(*v, t->property));
      auto& list = a.byView[v.get()];
      list.erase(std::remove(list.begin(), list.end(), t), list.end());
      a.untracked(*t);
      if (list.empty()) a.byView.erase(v.get());
      performWithoutAnimation([&] { writeModel(*v, t->property, value); });
    }
    g->done = true;
    g->endTimer.cancel();
  }
  if (!withoutFinishing) {
    auto completions = completions_;
    for (auto& c : completions) c(Position::current);
  }
}

double PropertyAnimator::fractionComplete() const {
  if (!running_ || duration_ <= 0) return running_ ? 0 : 0;
  return std::clamp((runloop::RunLoop::main().now() - startTime_) / duration_, 0.0, 1.0);
}

}  // namespace ui

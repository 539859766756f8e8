#include "platform/ui/Font.h"

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <pango/pangocairo.h>

#include "platform/ui/PangoSupport.h"

namespace ui {

namespace detail {

std::size_t hashFont(const Font& f) {
  std::size_t h = std::hash<std::string>{}(f.family);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<double>{}(f.size));
  mix(static_cast<std::size_t>(f.weight));
  mix(f.italic ? 1 : 0);
  return h;
}

namespace {

struct FontHash {
  std::size_t operator()(const Font& f) const { return hashFont(f); }
};

struct FontMetrics {
  double ascent = 0, descent = 0, height = 0;
};

}  // namespace

namespace {

// Every context alive, for font configuration changes.
struct ContextRegistry {
  std::mutex mutex;
  std::vector<std::weak_ptr<ShapingContext>> contexts;
};

ContextRegistry& registry() {
  static ContextRegistry* r = new ContextRegistry;  // outlives static destructors that may still measure
  return *r;
}

PangoContext* newContext() {
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* ctx = pango_font_map_create_context(map);
  g_object_unref(map);  // the context keeps its map alive
  pango_cairo_context_set_resolution(ctx, 72.0);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(ctx, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(ctx, FALSE);
  pango_context_set_language(ctx, pango_language_from_string("en"));
  return ctx;
}

}  // namespace

ShapingContext::ShapingContext() : context(newContext()) {}

// The last reference goes with the last layout made on it, or with its thread: nobody else can
// reach it any more.
ShapingContext::~ShapingContext() { g_object_unref(context); }

const std::shared_ptr<ShapingContext>& threadShapingContext() {
  thread_local const std::shared_ptr<ShapingContext> own = [] {
    auto made = std::make_shared<ShapingContext>();
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.contexts, [](const auto& c) { return c.expired(); });
    r.contexts.push_back(made);
    return made;
  }();
  return own;
}

void forEachShapingContext(const std::function<void(ShapingContext&)>& f) {
  std::vector<std::shared_ptr<ShapingContext>> alive;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& c : r.contexts)
      if (auto kept = c.lock()) alive.push_back(std::move(kept));
  }
  for (const auto& c : alive) {
    std::lock_guard lock(c->mutex);
    f(*c);
  }
}

const PangoFontDescription* fontDescription(const Font& font) {
  static std::mutex mutex;
  static std::unordered_map<Font, PangoFontDescription*, FontHash> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(font);
  if (it != cache.end()) return it->second;
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, font.family.c_str());
  pango_font_description_set_size(d, static_cast<gint>(font.size * PANGO_SCALE + 0.5));
  pango_font_description_set_weight(d, static_cast<PangoWeight>(font.weight));
  pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  cache.emplace(font, d);
  return d;
}

namespace {

// Taken from a one-line layout, so a font's line height is exactly what a label of one line
// measures. Known metrics need only the cache's short lock; new ones are measured on the
// thread's own context.
FontMetrics metricsFor(const Font& font) {
  static std::mutex mutex;
  static std::unordered_map<Font, FontMetrics, FontHash> cache;
  {
    std::lock_guard lock(mutex);
    auto it = cache.find(font);
    if (it != cache.end()) return it->second;
  }
  const auto& own = threadShapingContext();
  std::unique_lock pango(own->mutex);
  PangoLayout* layout = pango_layout_new(own->context);
  pango_layout_set_font_description(layout, fontDescription(font));
  pango_layout_set_text(layout, "Xg", -1);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  FontMetrics m;
  m.ascent = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
  m.height = logical.height / double(PANGO_SCALE);
  m.descent = m.height - m.ascent;
  g_object_unref(layout);
  pango.unlock();
  std::lock_guard lock(mutex);
  return cache.emplace(font, m).first->second;
}

}  // namespace
}  // namespace detail

double Font::lineHeight() const { return detail::metricsFor(*this).height; }
double Font::ascender() const { return detail::metricsFor(*this).ascent; }
double Font::descender() const { return detail::metricsFor(*this).descent; }

}  // namespace ui

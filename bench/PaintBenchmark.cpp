// Painting a busy window: 500 views with backgrounds, rounded corners, borders and text; and a
// window of pictures (an opaque backdrop under icons at fractional places, as a table's felt
// under its cards and chips).

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include "platform/render/Backbuffer.h"
#include "platform/render/Painter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Window.h"

using foundation::Rect;
using foundation::Size;

namespace {

// A label-like view: draws a cached layout.
class TextBox : public ui::View {
 public:
  TextBox(Passkey key, Rect f, std::string text) : View(key, f), text_(std::move(text)) {}
  void draw(ui::PaintContext& ctx, Rect) const override {
    ui::TextStyle style;
    style.font = ui::Font::system(12);
    style.color = ui::Color::white();
    auto layout = ui::TextLayout::make(ui::AttributedString(text_), style, bounds().width() - 4);
    ctx.drawText(*layout, {2, (bounds().height() - layout->size().height) / 2});
  }

 private:
  std::string text_;
};

// 20 rows of 25 cells (500 views); every cell differs a little, like a lobby or a table.
std::shared_ptr<ui::Window> makeWindow() {
  auto window = ui::View::make<ui::Window>(Size{1100, 800});
  window->setBackgroundColor(ui::Color::rgb(20, 30, 40));
  const double w = 1100.0 / 25, h = 800.0 / 20;
  for (int i = 0; i < 500; ++i) {
    int row = i / 25, col = i % 25;
    Rect f(col * w + 2, row * h + 2, w - 4, h - 4);
    std::shared_ptr<ui::View> v;
    if (i % 3 == 0)
      v = ui::View::make<TextBox>(f, "$" + std::to_string(i * 25));
    else
      v = ui::View::make<ui::View>(f);
    v->setBackgroundColor(ui::Color::rgb((i * 37) % 200 + 30, (i * 91) % 200 + 30, (i * 53) % 200 + 30));
    if (i % 2 == 0) v->setCornerRadius(6);
    if (i % 5 == 0) v->setBorder(1, ui::Color::white());
    window->addSubview(v);
  }
  window->layoutPass();
  return window;
}

void paintBenchmark(benchmark::State& state, double scale, Rect dirty) {
  auto window = makeWindow();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(1100 * scale), int(800 * scale));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  render::Painter::paint(*window, cr, window->bounds());  // warm the text and glyph caches
  for (auto _ : state) {
    render::Painter::paint(*window, cr, dirty);
    cairo_surface_flush(surface);
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void BM_FullPaint(benchmark::State& state) { paintBenchmark(state, 1, Rect(0, 0, 1100, 800)); }
void BM_FullPaint2x(benchmark::State& state) { paintBenchmark(state, 2, Rect(0, 0, 1100, 800)); }
// One cell changed, as when a chip count updates.
void BM_DamagePaint(benchmark::State& state) { paintBenchmark(state, 1, Rect(440, 400, 44, 40)); }

// Marking one view dirty and letting the backbuffer repaint just that.
void BM_BackbufferUpdate(benchmark::State& state) {
  auto window = makeWindow();
  render::Backbuffer buffer(*window);
  buffer.update();
  auto cell = window->subviews()[262];
  bool flip = false;
  for (auto _ : state) {
    cell->setBackgroundColor(flip ? ui::Color::red() : ui::Color::blue());
    flip = !flip;
    benchmark::DoNotOptimize(buffer.update());
  }
}

// Two changes far apart in one frame, as a seat's turn bar at one side of a table and a stack at
// the other: what the backbuffer repaints for both, and the area it repaints.
void BM_BackbufferTwoFarChanges(benchmark::State& state) {
  auto window = makeWindow();
  render::Backbuffer buffer(*window);
  buffer.update();
  auto first = window->subviews()[26], second = window->subviews()[473];
  bool flip = false;
  double area = 0;
  for (auto _ : state) {
    first->setBackgroundColor(flip ? ui::Color::red() : ui::Color::blue());
    second->setBackgroundColor(flip ? ui::Color::blue() : ui::Color::red());
    flip = !flip;
    for (const Rect& r : buffer.update()) area += r.width() * r.height();
  }
  state.counters["repainted_pt2"] = benchmark::Counter(area / double(state.iterations()));
}

// An opaque backdrop filling the window and 300 SVG icons (24 x 24 points) at fractional
// positions, none of them on whole points; repainted in a 300 x 200 area at the window's scale.
void BM_ImagesPaint(benchmark::State& state) {
  const double scale = double(state.range(0));
  auto window = ui::View::make<ui::Window>(Size{1100, 800});
  auto backdrop = ui::Image::drawn(
      {1100, 800},
      [](cairo_t* cr) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 1100, 800);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.3, 0.1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.5, 0.2);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
      },
      scale);
  window->addSubview(ui::View::make<ui::ImageView>(backdrop));
  window->subviews().back()->setFrame(Rect(0, 0, 1100, 800));
  auto icon =
      ui::Image::fromData(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
                          R"(<circle cx="12" cy="12" r="10" fill="#c03020" stroke="#ffffff" stroke-width="2"/></svg>)");
  for (int i = 0; i < 300; ++i) {
    auto v = ui::View::make<ui::ImageView>(icon);
    v->setFrame(Rect((i % 30) * 36.6 + 0.3, (i / 30) * 79.3 + 0.45, 24, 24));
    window->addSubview(v);
  }
  window->layoutPass();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(1100 * scale), int(800 * scale));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  render::Painter::paint(*window, cr, window->bounds());  // renders kept for the next paints
  for (auto _ : state) {
    render::Painter::paint(*window, cr, Rect(400, 300, 300, 200));
    cairo_surface_flush(surface);
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

BENCHMARK(BM_ImagesPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPaint2x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DamagePaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackbufferUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackbufferTwoFarChanges)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

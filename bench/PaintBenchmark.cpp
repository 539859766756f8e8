// Painting a busy window: 500 views with backgrounds, rounded corners, borders and text.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include "platform/render/Backbuffer.h"
#include "platform/render/Painter.h"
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

}  // namespace

BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPaint2x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DamagePaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackbufferUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackbufferTwoFarChanges)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

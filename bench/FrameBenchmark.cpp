// One frame on the desktop host's path, without a display: a GDK-style click is translated,
// sent to a window of 500 views, the button's action changes a label, the backbuffer lays out
// and repaints the damage, and the damaged part is blitted onto a cairo surface standing in for
// GTK's window surface, clipped as GTK clips its draw handler.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gdk/gdk.h>

#include "platform/gtk/Blit.h"
#include "platform/gtk/InputTranslation.h"
#include "platform/render/Backbuffer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

using foundation::Rect;
using foundation::Size;

namespace {

constexpr int kRows = 100;  // five views a row: 500

struct Scene {
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{1100, 800});
  std::shared_ptr<ui::Button> button;
  std::shared_ptr<ui::Label> status;
  int presses = 0;

  Scene() {
    window->setBackgroundColor(ui::Color::rgb(20, 30, 40));
    const double h = 800.0 / 25;
    for (int r = 0; r < kRows; ++r) {
      double x = (r / 25) * 275.0, y = (r % 25) * h;
      auto row = ui::View::make<ui::View>(Rect{x + 2, y + 1, 271, h - 2});
      row->setBackgroundColor(ui::Color::rgb(30 + r % 7 * 10, 40, 50));
      row->setCornerRadius(4);
      auto name = ui::View::make<ui::Label>("Table " + std::to_string(r + 1));
      name->setFrame({6, 4, 90, h - 10});
      auto stakes = ui::View::make<ui::Label>(std::to_string(r % 9 + 1) + "/" + std::to_string(2 * (r % 9 + 1)));
      stakes->setFrame({100, 4, 50, h - 10});
      auto seats = ui::View::make<ui::Label>(std::to_string(r % 10) + "/9");
      seats->setFrame({155, 4, 40, h - 10});
      auto join = ui::View::make<ui::Button>(ui::ButtonType::system);
      join->setTitle("Join");
      join->setFrame({205, 3, 60, h - 8});
      row->addSubview(name);
      row->addSubview(stakes);
      row->addSubview(seats);
      row->addSubview(join);
      window->addSubview(row);
      if (r == 37) {
        button = join;
        status = seats;
      }
    }
    button->addAction(ui::ControlEvent::touchUpInside,
                      [this](ui::Control&) { status->setText(std::to_string(++presses % 10) + "/9"); });
  }
};

// The host's draw handler: GTK clips to the queued areas, then the backbuffer is blitted
// within each.
void blitDamage(cairo_t* target, const render::Backbuffer& bb, const std::vector<Rect>& repainted) {
  if (repainted.empty()) return;
  std::vector<Rect> queued;
  for (const auto& r : repainted) {
    gtk::PixelRect d = gtk::damageArea(r);
    queued.emplace_back(d.x, d.y, d.width, d.height);
  }
  gtk::blitBackbuffer(target, bb, queued);
}

double areaOf(const std::vector<Rect>& rects) {
  double a = 0;
  for (const auto& r : rects) a += r.width() * r.height();
  return a;
}

void clickFrame(benchmark::State& state) {
  const double scale = double(state.range(0));
  Scene scene;
  scene.window->setScaleFactor(scale);
  render::Backbuffer bb(*scene.window);
  bb.update();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(1100 * scale), int(800 * scale));
  cairo_surface_set_device_scale(surface, scale, scale);
  cairo_t* target = cairo_create(surface);
  foundation::Point p = scene.button->convertPointTo({30, 10}, nullptr);
  double t = 0;
  double repaintedArea = 0;
  for (auto _ : state) {
    t += 1;  // far apart: every press is a single click
    scene.window->sendEvent(gtk::mouseEvent(ui::EventType::mouseDown, p, ui::MouseButton::left, 1, 0, t));
    scene.window->sendEvent(gtk::mouseEvent(ui::EventType::mouseUp, p, ui::MouseButton::left, 1, GDK_BUTTON1_MASK, t));
    std::vector<Rect> repainted = bb.update();
    blitDamage(target, bb, repainted);
    cairo_surface_flush(surface);
    repaintedArea += areaOf(repainted);
  }
  state.counters["repainted_pt2"] = benchmark::Counter(repaintedArea / double(state.iterations()));
  cairo_destroy(target);
  cairo_surface_destroy(surface);
}

void resizeFrame(benchmark::State& state) {
  Scene scene;
  render::Backbuffer bb(*scene.window);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1100, 800);
  cairo_t* target = cairo_create(surface);
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    scene.window->setSize(wide ? Size{1100, 800} : Size{1099, 800});
    blitDamage(target, bb, bb.update());
    cairo_surface_flush(surface);
  }
  cairo_destroy(target);
  cairo_surface_destroy(surface);
}

}  // namespace

BENCHMARK(clickFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(resizeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

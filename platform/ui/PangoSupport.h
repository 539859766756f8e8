#pragma once
// Pango contexts for shaping and drawing text. Internal to ui and render. Neither a pango context
// nor anything made on it (layouts, the fonts of its font map) may be used from two threads at a
// time, and windows paint on several threads at once: every thread that shapes text has a context
// and font map of its own, each under a lock of its own. The lock is held by the owning thread
// for every use of its context and of what was made on it, and by any other thread that uses or
// drops such an object; so the owner never waits unless another thread borrows its layouts.

#include <functional>
#include <memory>
#include <mutex>

#include "platform/ui/Font.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;

namespace ui::detail {

// Built on a private cairo font map (not the default one) at 72 dpi, so one font point is one
// layout point and metrics are the same headless and on screen. Hinting is off and glyph
// positions are not rounded, so a layout measures the same at every scale it is drawn at, and
// every thread's context shapes and draws the same text to the same pixels.
struct ShapingContext {
  ShapingContext();
  ~ShapingContext();
  ShapingContext(const ShapingContext&) = delete;
  ShapingContext& operator=(const ShapingContext&) = delete;
  PangoContext* const context;
  // Recursive: a layout dropped while its owner shapes another.
  std::recursive_mutex mutex;
};

// The calling thread's own context, made on its first use. Layouts made on it keep it alive after
// the thread has gone.
const std::shared_ptr<ShapingContext>& threadShapingContext();

// Calls f with every context alive, each under its lock: a change of the font configuration
// reaches every thread's font map.
void forEachShapingContext(const std::function<void(ShapingContext&)>& f);

// Owned by a process-wide cache (locked); valid for the life of the process. Only read once
// made, so any thread may use it.
const PangoFontDescription* fontDescription(const Font& font);

std::size_t hashFont(const Font& font);

// Bitmaps of text painting has made so far, for tests (a repaint of kept text makes none).
std::size_t textBitmapCount();

// Times text has been shaped so far, on any thread, for tests.
std::size_t shapedLayoutCount();

}  // namespace ui::detail

#pragma once
// The process's one pango context, shared by measuring and painting. Internal to ui and
// render. Windows may paint on several threads at once, and neither a pango layout nor its
// context may be used from two threads at a time: every pango call goes under pangoMutex().

#include <mutex>

#include "platform/ui/Font.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;

namespace ui::detail {

// Built on a private cairo font map (not the default one) at 72 dpi, so one font point is one
// layout point and metrics are the same headless and on screen. Hinting is off and glyph
// positions are not rounded, so a layout measures the same at every scale it is drawn at.
PangoContext* sharedPangoContext();

// Held for every use of pango (shaping, measuring, drawing a layout, dropping one). Recursive:
// dropping a cached layout happens while making another.
std::recursive_mutex& pangoMutex();

// Owned by a process-wide cache (locked); valid for the life of the process.
const PangoFontDescription* fontDescription(const Font& font);

std::size_t hashFont(const Font& font);

// Bitmaps of text painting has made so far, for tests (a repaint of kept text makes none).
std::size_t textBitmapCount();

}  // namespace ui::detail

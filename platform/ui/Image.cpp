// Images are decoded once and shared. Raster images keep one premultiplied surface, and copies
// scaled to the pixel sizes they are drawn at; SVG images keep their parsed document and render
// it per requested pixel size. surface(size) hands out either, kept for the next paint at that
// size. Images are shared by the views of every window, and windows may paint on several threads
// at once: the renders are under one short lock, and painting takes surfaces referenced
// (detail::referencedSurface), so one dropped from a list stays valid while it is drawn.

#include "platform/ui/Image.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <list>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include "platform/foundation/Log.h"
#include "platform/ui/ResourcePaths.h"
#include "platform/ui/SharedSurfaces.h"

namespace ui {

using foundation::Size;

struct Image::Impl {
  cairo_surface_t* raster = nullptr;
  RsvgHandle* svg = nullptr;
  // Renders by pixel size, most recent first: an SVG drawn at that size, or the raster scaled
  // to it (scaling with a good filter at every paint costs far more than copying pixels). One
  // picture is drawn at many sizes at once (a card in every seat's fan, on the board,
  // flipping): a few renders of any size are kept, and more while they are small, so a view
  // animating its scale cannot grow the list without bound.
  mutable std::list<std::pair<std::pair<int, int>, cairo_surface_t*>> renders;
  mutable std::size_t renderBytes = 0;
  static constexpr std::size_t kKeptRenders = 8;
  static constexpr std::size_t kMaxRenders = 64;
  static constexpr std::size_t kMaxRenderBytes = 8u << 20;
  // A raster scaled bigger than this is scaled at each paint instead of kept.
  static constexpr std::size_t kMaxScaledRasterBytes = 4u << 20;

  cairo_surface_t* findRender(int pw, int ph) const {
    for (auto it = renders.begin(); it != renders.end(); ++it)
      if (it->first == std::make_pair(pw, ph)) {
        renders.splice(renders.begin(), renders, it);
        return it->second;
      }
    return nullptr;
  }
  void keepRender(int pw, int ph, cairo_surface_t* s) const {
    renders.emplace_front(std::make_pair(pw, ph), s);
    renderBytes += bytesOf(s);
    while (renders.size() > kMaxRenders || (renders.size() > kKeptRenders && renderBytes > kMaxRenderBytes)) {
      renderBytes -= bytesOf(renders.back().second);
      cairo_surface_destroy(renders.back().second);
      renders.pop_back();
    }
  }
  // The raster at a pixel size: itself at its own size (or none asked), else scaled once and kept.
  cairo_surface_t* scaledRaster(Size forSize) const;
  static std::size_t bytesOf(cairo_surface_t* r) {
    return static_cast<std::size_t>(cairo_image_surface_get_stride(r)) *
           static_cast<std::size_t>(cairo_image_surface_get_height(r));
  }

  ~Impl() {
    if (raster) cairo_surface_destroy(raster);
    for (auto& r : renders) cairo_surface_destroy(r.second);
    if (svg) g_object_unref(svg);
  }
};

cairo_surface_t* Image::Impl::scaledRaster(Size forSize) const {
  if (forSize.isEmpty()) return raster;
  const int rw = cairo_image_surface_get_width(raster), rh = cairo_image_surface_get_height(raster);
  const int pw = std::clamp(static_cast<int>(std::ceil(forSize.width - 1e-6)), 1, 8192);
  const int ph = std::clamp(static_cast<int>(std::ceil(forSize.height - 1e-6)), 1, 8192);
  if ((pw == rw && ph == rh) || std::size_t(pw) * std::size_t(ph) * 4 > kMaxScaledRasterBytes) return raster;
  if (cairo_surface_t* kept = findRender(pw, ph)) return kept;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, double(pw) / rw, double(ph) / rh);
  detail::SurfaceRef source(detail::privateSource(raster));
  cairo_set_source_surface(cr, source.get(), 0, 0);
  // As a paint scaling the raster would: the same filter, edge pixels repeated outwards.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  keepRender(pw, ph, s);
  return s;
}

namespace {

bool looksLikeSvg(const std::string& bytes) {
  std::string head = bytes.substr(0, 1024);
  return head.find("<svg") != std::string::npos;
}

// Decoders give straight RGBA bytes; cairo wants native-endian premultiplied ARGB.
cairo_surface_t* surfaceFromPixels(int w, int h, int stride, bool alpha, const unsigned char* src) {
  const int channels = alpha ? 4 : 3;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  unsigned char* dst = cairo_image_surface_get_data(s);
  int dstStride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    const unsigned char* p = src + static_cast<std::size_t>(y) * stride;
    auto* q = reinterpret_cast<uint32_t*>(dst + static_cast<std::size_t>(y) * dstStride);
    for (int x = 0; x < w; ++x, p += channels) {
      uint32_t a = alpha ? p[3] : 255;
      // (c * a + 127) / 255, exact rounding without a division.
      auto pre = [a](uint32_t c) {
        uint32_t t = c * a + 128;
        return (t + (t >> 8)) >> 8;
      };
      q[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

cairo_surface_t* surfaceFromPixbuf(GdkPixbuf* pixbuf) {
  if (gdk_pixbuf_get_n_channels(pixbuf) != (gdk_pixbuf_get_has_alpha(pixbuf) ? 4 : 3)) return nullptr;
  return surfaceFromPixels(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf),
                           gdk_pixbuf_get_rowstride(pixbuf), gdk_pixbuf_get_has_alpha(pixbuf),
                           gdk_pixbuf_read_pixels(pixbuf));
}

Size svgIntrinsicSize(RsvgHandle* handle) {
  gdouble w = 0, h = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return {w, h};
  gboolean hasW, hasH, hasViewBox;
  RsvgLength lw, lh;
  RsvgRectangle viewBox;
  rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
  if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) return {viewBox.width, viewBox.height};
  return {};
}

// "card@2x.png" holds twice as many pixels as points.
double scaleFromName(const std::string& path) {
  auto dot = path.rfind('.');
  std::string stem = path.substr(0, dot);
  if (stem.size() > 3 && stem[stem.size() - 3] == '@' && stem.back() == 'x') {
    char digit = stem[stem.size() - 2];
    if (digit >= '1' && digit <= '9') return digit - '0';
  }
  return 1;
}

}  // namespace

Image::~Image() = default;

std::shared_ptr<const Image> Image::fromData(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  auto impl = std::make_shared<Impl>();
  auto image = std::shared_ptr<Image>(new Image);
  GError* error = nullptr;
  if (looksLikeSvg(bytes)) {
    impl->svg = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!impl->svg) {
      foundation::logWarning("ui", "cannot read SVG: {}", error ? error->message : "unknown error");
      if (error) g_error_free(error);
      return nullptr;
    }
    image->size_ = svgIntrinsicSize(impl->svg);
    if (image->size_.isEmpty()) {
      foundation::logWarning("ui", "SVG without a size or view box");
      return nullptr;
    }
  } else {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    bool wrote = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &error);
    // A loader must be closed even after a failed write; only the first error is kept.
    bool closed = gdk_pixbuf_loader_close(loader, wrote ? &error : nullptr);
    GdkPixbuf* pixbuf = wrote && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf) impl->raster = surfaceFromPixbuf(pixbuf);
    g_object_unref(loader);
    if (!impl->raster) {
      foundation::logWarning("ui", "cannot decode image: {}", error ? error->message : "unknown format");
      if (error) g_error_free(error);
      return nullptr;
    }
    if (error) g_error_free(error);
    image->size_ = {double(cairo_image_surface_get_width(impl->raster)),
                    double(cairo_image_surface_get_height(impl->raster))};
  }
  image->impl_ = std::move(impl);
  return image;
}

std::shared_ptr<const Image> Image::fromPixels(int width, int height, int rowStride, bool hasAlpha,
                                               const unsigned char* pixels, double scale) {
  if (width <= 0 || height <= 0 || !pixels || scale <= 0) return nullptr;
  auto impl = std::make_shared<Impl>();
  impl->raster = surfaceFromPixels(width, height, rowStride, hasAlpha, pixels);
  if (!impl->raster) return nullptr;
  auto image = std::shared_ptr<Image>(new Image);
  image->impl_ = std::move(impl);
  image->scale_ = scale;
  image->size_ = {width / scale, height / scale};
  return image;
}

std::size_t Image::byteCost() const {
  if (!frames_.empty()) {
    // Each picture once: a frame shown for several steps is the same image again.
    std::unordered_set<const Image*> counted;
    std::size_t total = 0;
    for (const auto& frame : frames_)
      if (counted.insert(frame.get()).second) total += frame->byteCost();
    return total;
  }
  if (!impl_ || !impl_->raster) return 0;
  return static_cast<std::size_t>(cairo_image_surface_get_stride(impl_->raster)) *
         static_cast<std::size_t>(cairo_image_surface_get_height(impl_->raster));
}

std::shared_ptr<const Image> Image::fromFile(const std::string& path) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const Image>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    foundation::logWarning("ui", "image file not found: {}", path);
    return nullptr;
  }
  std::ostringstream data;
  data << in.rdbuf();
  auto decoded = fromData(data.str());
  if (!decoded) {
    foundation::logWarning("ui", "image file unreadable: {}", path);
    return nullptr;
  }
  double scale = scaleFromName(path);
  if (scale != 1 && decoded->impl_->raster) {
    auto scaled = std::const_pointer_cast<Image>(decoded);
    scaled->scale_ = scale;
    scaled->size_ = {scaled->size_.width / scale, scaled->size_.height / scale};
  }
  cache.emplace(path, decoded);
  return decoded;
}

std::shared_ptr<const Image> Image::named(const std::string& name) {
  // Misses are remembered too, so a missing asset is reported once, not every frame.
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const Image>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<const Image> found;
  const bool hasExtension = name.find('.') != std::string::npos;
  const std::string candidates[] = {"images/" + name + ".svg", "images/" + name + "@2x.png", "images/" + name + ".png",
                                    "images/" + name + ".jpg"};
  if (hasExtension) {
    if (auto p = resourcePath("images/" + name))
      found = fromFile(*p);
    else if (auto q = resourcePath(name))
      found = fromFile(*q);
  } else {
    for (const auto& c : candidates)
      if (auto p = resourcePath(c)) {
        found = fromFile(*p);
        if (found) break;
      }
  }
  if (!found) foundation::logWarning("ui", "no image named \"{}\" under {}", name, resourcesRoot());
  cache.emplace(name, found);
  return found;
}

bool Image::exists(const std::string& name) {
  if (name.find('.') != std::string::npos) return resourcePath("images/" + name) || resourcePath(name);
  for (const char* suffix : {".svg", "@2x.png", ".png", ".jpg"})
    if (resourcePath("images/" + name + suffix)) return true;
  return false;
}

std::shared_ptr<const Image> Image::drawn(Size size, const std::function<void(cairo_t*)>& draw, double scale) {
  if (size.isEmpty() || scale <= 0) return nullptr;
  int pw = static_cast<int>(std::ceil(size.width * scale - 1e-6)),
      ph = static_cast<int>(std::ceil(size.height * scale - 1e-6));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  if (draw) draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  auto impl = std::make_shared<Impl>();
  impl->raster = s;
  auto image = std::shared_ptr<Image>(new Image);
  image->impl_ = std::move(impl);
  image->size_ = size;
  image->scale_ = scale;
  return image;
}

std::shared_ptr<const Image> Image::solid(Size size, Color c) {
  // One colour scales without loss, so a single point per pixel is enough.
  return drawn(
      size,
      [c](cairo_t* cr) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
      },
      1.0);
}

std::shared_ptr<const Image> Image::withRenderingMode(ImageRenderingMode m) const {
  auto copy = std::make_shared<Image>(*this);
  copy->mode_ = m;
  for (auto& frame : copy->frames_) frame = frame->withRenderingMode(m);
  return copy;
}

std::shared_ptr<const Image> Image::resizable(foundation::EdgeInsets capInsets) const {
  auto copy = std::make_shared<Image>(*this);
  copy->capInsets_ = capInsets;
  copy->resizable_ = true;
  return copy;
}

std::shared_ptr<const Image> Image::animated(std::vector<std::shared_ptr<const Image>> frames, double duration) {
  std::erase(frames, nullptr);
  if (frames.empty()) return nullptr;
  auto image = std::shared_ptr<Image>(new Image);
  const auto& first = *frames.front();
  image->impl_ = first.impl_;
  image->size_ = first.size_;
  image->scale_ = first.scale_;
  image->mode_ = first.mode_;
  image->duration_ = duration > 0 && std::isfinite(duration) ? duration : 1.0;
  image->frames_ = std::move(frames);
  return image;
}

namespace {

// Guards every image's renders (and an SVG document while it renders). Recursive, so a caller
// can hold it across surface() and take a reference to what it hands out.
std::recursive_mutex& rendersMutex() {
  static std::recursive_mutex* m = new std::recursive_mutex;  // images outlive static destructors
  return *m;
}

}  // namespace

cairo_surface_t* detail::referencedSurface(const Image& image, Size forSize) {
  std::lock_guard lock(rendersMutex());
  cairo_surface_t* s = image.surface(forSize);
  return s ? cairo_surface_reference(s) : nullptr;
}

cairo_surface_t* Image::surface(Size forSize) const {
  if (!impl_) return nullptr;
  std::lock_guard lock(rendersMutex());
  if (impl_->raster) return impl_->scaledRaster(forSize);
  int pw = static_cast<int>(std::ceil((forSize.isEmpty() ? size_.width * scale_ : forSize.width) - 1e-6));
  int ph = static_cast<int>(std::ceil((forSize.isEmpty() ? size_.height * scale_ : forSize.height) - 1e-6));
  pw = std::clamp(pw, 1, 8192);
  ph = std::clamp(ph, 1, 8192);
  if (cairo_surface_t* kept = impl_->findRender(pw, ph)) return kept;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(s);
  // Drawn over the whole surface as a picture is stretched: the document's own viewport would
  // keep its proportions and leave bands when the size asked for has others.
  RsvgRectangle viewport{0, 0, double(pw), double(ph)};
  if (size_.width > 0 && size_.height > 0) {
    cairo_scale(cr, pw / size_.width, ph / size_.height);
    viewport = {0, 0, size_.width, size_.height};
  }
  GError* error = nullptr;
  // The renderer lays out an SVG's text on pango's default font map, which is the thread's own.
  const bool rendered = rsvg_handle_render_document(impl_->svg, cr, &viewport, &error);
  if (!rendered) {
    foundation::logWarning("ui", "cannot render SVG: {}", error ? error->message : "unknown error");
    if (error) g_error_free(error);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  impl_->keepRender(pw, ph, s);
  return s;
}

}  // namespace ui

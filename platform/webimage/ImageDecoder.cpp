#include "platform/webimage/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/webimage/ImageTransformer.h"

namespace webimage {

namespace {

constexpr std::size_t kChunk = 16 * 1024;

struct Prepared {
  const DecodeRequest* request;
  bool refused = false;
  int width = 0, height = 0;
  int rowsUpdated = 0;  // the lowest row decoded so far, to tell a cut-short file
};

unsigned bigEndian(const std::string& b, std::size_t at, int bytes) {
  unsigned v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The size the header claims, for the formats whose header says it plainly, read before any
// decoder allocates for it.
std::optional<std::pair<std::uint64_t, std::uint64_t>> headerSize(const std::string& b) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0 && b.compare(12, 4, "IHDR") == 0)
    return std::make_pair<std::uint64_t, std::uint64_t>(bigEndian(b, 16, 4), bigEndian(b, 20, 4));
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
    auto le = [&](std::size_t at) {
      return std::uint64_t(static_cast<unsigned char>(b[at])) | std::uint64_t(static_cast<unsigned char>(b[at + 1]))
                                                                    << 8;
    };
    return std::make_pair(le(6), le(8));
  }
  if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
    // Walk the markers to the first start-of-frame.
    std::size_t at = 2;
    while (at + 9 < b.size()) {
      if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
      const unsigned marker = static_cast<unsigned char>(b[at + 1]);
      if (marker == 0xFF) {
        ++at;
        continue;
      }
      const unsigned length = bigEndian(b, at + 2, 2);
      const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) return std::make_pair<std::uint64_t, std::uint64_t>(bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2));
      if (length < 2) return std::nullopt;
      at += 2 + length;
    }
  }
  return std::nullopt;
}

bool beyondLimits(std::uint64_t w, std::uint64_t h, const DecodeLimits& limits) {
  return w == 0 || h == 0 || w > std::uint64_t(limits.maxSide) || h > std::uint64_t(limits.maxSide) ||
         w * h > limits.maxPixels;
}

void areaUpdated(GdkPixbufLoader*, int, int y, int, int height, gpointer data) {
  auto* p = static_cast<Prepared*>(data);
  p->rowsUpdated = std::max(p->rowsUpdated, y + height);
}

bool looksLikeSvg(const std::string& bytes) { return bytes.substr(0, 1024).find("<svg") != std::string::npos; }

// Called once the header is read, before pixels are allocated: refuse or choose the size.
void sizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* p = static_cast<Prepared*>(data);
  p->width = width;
  p->height = height;
  const auto& limits = p->request->limits;
  if (width <= 0 || height <= 0 || beyondLimits(std::uint64_t(width), std::uint64_t(height), limits)) {
    p->refused = true;
    gdk_pixbuf_loader_set_size(loader, 1, 1);  // whatever still gets decoded stays tiny
    return;
  }
  double w = width, h = height;
  if (p->request->transformer) {
    auto t = p->request->transformer->targetPixels({w, h}, p->request->screenScale);
    // Only ever smaller: enlarging a small picture adds pixels and nothing else.
    if (t.width * t.height < w * h) w = t.width, h = t.height;
  }
  if (p->request->thumbnailPixels) {
    const auto& box = *p->request->thumbnailPixels;
    const double f = std::min({1.0, box.width / w, box.height / h});
    w *= f, h *= f;
  }
  if (p->request->scaleDownLargeImages && w * h > double(limits.scaleDownPixels)) {
    const double f = std::sqrt(double(limits.scaleDownPixels) / (w * h));
    w *= f, h *= f;
  }
  const int iw = std::max(1, int(std::lround(w))), ih = std::max(1, int(std::lround(h)));
  if (iw != width || ih != height) gdk_pixbuf_loader_set_size(loader, iw, ih);
}

// A picture sized for the screen counts its pixels at the screen's scale; others one to one.
double pixelsPerPoint(const DecodeRequest& r) {
  return (r.transformer || r.thumbnailPixels) && r.screenScale > 0 ? r.screenScale : 1;
}

}  // namespace

DecodeResult decodeImage(const std::string& bytes, const DecodeRequest& request) {
  if (bytes.empty()) return {nullptr, "The answer is empty."};
  if (looksLikeSvg(bytes)) {
    auto image = ui::Image::fromData(bytes);
    return image ? DecodeResult{image, {}} : DecodeResult{nullptr, "The answer is not a picture."};
  }
  if (auto claimed = headerSize(bytes); claimed && beyondLimits(claimed->first, claimed->second, request.limits)) {
    DecodeResult refused;
    refused.tooLarge = true;
    refused.error = "The picture is too large (" + std::to_string(claimed->first) + " x " +
                    std::to_string(claimed->second) + " pixels).";
    return refused;
  }
  Prepared prepared{&request};
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  g_signal_connect(loader, "size-prepared", G_CALLBACK(sizePrepared), &prepared);
  g_signal_connect(loader, "area-updated", G_CALLBACK(areaUpdated), &prepared);
  GError* error = nullptr;
  bool wrote = true;
  for (std::size_t at = 0; at < bytes.size() && wrote && !prepared.refused; at += kChunk) {
    const std::size_t n = std::min(kChunk, bytes.size() - at);
    wrote = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), n, &error);
  }
  // A loader must be closed even after a failed write; only the first error is kept.
  const bool closed = gdk_pixbuf_loader_close(loader, wrote && !error ? &error : nullptr);
  DecodeResult result;
  if (prepared.refused) {
    result.tooLarge = true;
    result.error = "The picture is too large (" + std::to_string(prepared.width) + " x " +
                   std::to_string(prepared.height) + " pixels).";
  } else if (GdkPixbuf* pixbuf = wrote && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
             pixbuf && prepared.rowsUpdated < gdk_pixbuf_get_height(pixbuf)) {
    result.error = "The picture is cut short.";
  } else if (pixbuf) {
    result.image = ui::Image::fromPixels(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf),
                                         gdk_pixbuf_get_rowstride(pixbuf), gdk_pixbuf_get_has_alpha(pixbuf),
                                         gdk_pixbuf_read_pixels(pixbuf), pixelsPerPoint(request));
    if (!result.image) result.error = "The picture cannot be held in memory.";
  } else {
    result.error = "The answer is not a picture.";
  }
  if (error) g_error_free(error);
  g_object_unref(loader);
  return result;
}

}  // namespace webimage

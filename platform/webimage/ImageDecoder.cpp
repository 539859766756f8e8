#include "platform/webimage/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/foundation/Log.h"
#include "platform/webimage/ImageTransformer.h"

namespace webimage {

namespace {

constexpr std::size_t kChunk = 16 * 1024;

struct Prepared {
  const DecodeRequest* request;
  bool refused = false;
  int width = 0, height = 0;
  int targetWidth = 0, targetHeight = 0;  // the size the picture is decoded at
  int rowsUpdated = 0;                    // the lowest row decoded so far, to tell a cut-short file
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
  p->targetWidth = iw;
  p->targetHeight = ih;
  if (iw != width || ih != height) gdk_pixbuf_loader_set_size(loader, iw, ih);
}

// A picture sized for the screen counts its pixels at the screen's scale; others one to one.
double pixelsPerPoint(const DecodeRequest& r) {
  return (r.transformer || r.thumbnailPixels) && r.screenScale > 0 ? r.screenScale : 1;
}

bool isGif(const std::string& b) {
  return b.size() >= 6 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0);
}

// A frame's delay in milliseconds as gdk-pixbuf plays it: none is read as a tenth of a second,
// which is what such files are made for, and nothing is shorter than 20 ms.
int playedDelay(int hundredths) {
  if (hundredths <= 0) return 100;
  return std::max(20, hundredths * 10);
}

// The delay of each of a GIF's pictures, in order, by walking its blocks up to the trailer or up
// to the first block that is broken or cut short.
std::vector<int> gifFrameDelays(const std::string& b) {
  std::vector<int> delays;
  if (b.size() < 13) return delays;
  auto byte = [&](std::size_t at) { return at < b.size() ? int(static_cast<unsigned char>(b[at])) : -1; };
  auto colourTable = [](int flags) -> std::size_t { return flags & 0x80 ? std::size_t(3) << ((flags & 7) + 1) : 0; };
  std::size_t at = 13 + colourTable(byte(10));
  // Data sub-blocks: a length byte and that many bytes, until a length of 0.
  auto skipSubBlocks = [&] {
    for (int n = byte(at); n > 0; n = byte(at)) at += std::size_t(n) + 1;
    if (byte(at) < 0) return false;
    ++at;
    return true;
  };
  int pendingDelay = 0;  // from the graphic control block before the next picture
  for (;;) {
    const int kind = byte(at++);
    if (kind == 0x21) {
      const int label = byte(at++);
      if (label == 0xF9 && byte(at) >= 4 && byte(at + 3) >= 0) pendingDelay = byte(at + 2) | byte(at + 3) << 8;
      if (!skipSubBlocks()) return delays;
    } else if (kind == 0x2C) {
      const int flags = byte(at + 8);
      if (flags < 0) return delays;
      at += 9 + colourTable(flags) + 1;  // the descriptor, its colours, the code size
      if (!skipSubBlocks()) return delays;
      delays.push_back(playedDelay(pendingDelay));
      pendingDelay = 0;
    } else {
      return delays;  // the trailer, or what is no GIF block
    }
  }
}

// Frames of a fixed pace play each picture of a GIF for its own delay: a picture is repeated for
// as many steps as its delay holds. The step is the delays' greatest common divisor, made coarser
// when a long animation of uneven delays would need very many steps.
constexpr std::int64_t kMaxAnimationSteps = 600;
// Beyond this many pictures an animation shows still, however small its pictures are.
constexpr std::size_t kMaxAnimationPictures = 1000;

ui::ImagePtr pacedAnimation(const std::vector<ui::ImagePtr>& pictures, const std::vector<int>& delays) {
  std::int64_t step = 0, total = 0;
  for (int d : delays) {
    step = std::gcd(step, std::int64_t(d));
    total += d;
  }
  if (total / step > kMaxAnimationSteps) step = (total + kMaxAnimationSteps - 1) / kMaxAnimationSteps;
  std::vector<ui::ImagePtr> frames;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    frames.insert(frames.end(), std::max<std::size_t>(1, std::size_t(std::lround(double(delays[i]) / step))),
                  pictures[i]);
  const double duration = double(frames.size()) * step / 1000.0;
  return ui::Image::animated(std::move(frames), duration);
}

// Each picture of an animation as gdk-pixbuf composes it over the ones before, at the decoded
// size; empty when one cannot be had.
std::vector<ui::ImagePtr> animationPictures(GdkPixbufAnimation* animation, const std::vector<int>& delays,
                                            const Prepared& prepared, double scale) {
  std::vector<ui::ImagePtr> pictures;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GTimeVal start{0, 0};
  GdkPixbufAnimationIter* iter = gdk_pixbuf_animation_get_iter(animation, &start);
  long begins = 0;  // milliseconds
  for (int delay : delays) {
    const long at = begins + delay / 2;  // half-way through the picture, clear of its edges
    GTimeVal when{at / 1000, (at % 1000) * 1000};
    gdk_pixbuf_animation_iter_advance(iter, &when);
    begins += delay;
    GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(iter);
    if (!frame) break;
    GdkPixbuf* sized = nullptr;
    if (prepared.targetWidth > 0 &&
        (gdk_pixbuf_get_width(frame) != prepared.targetWidth || gdk_pixbuf_get_height(frame) != prepared.targetHeight))
      frame = sized = gdk_pixbuf_scale_simple(frame, prepared.targetWidth, prepared.targetHeight, GDK_INTERP_BILINEAR);
    ui::ImagePtr picture = frame
                               ? ui::Image::fromPixels(gdk_pixbuf_get_width(frame), gdk_pixbuf_get_height(frame),
                                                       gdk_pixbuf_get_rowstride(frame), gdk_pixbuf_get_has_alpha(frame),
                                                       gdk_pixbuf_read_pixels(frame), scale)
                               : nullptr;
    if (sized) g_object_unref(sized);
    if (!picture) break;
    pictures.push_back(std::move(picture));
  }
  g_object_unref(iter);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (pictures.size() != delays.size()) pictures.clear();
  return pictures;
}

// An animated GIF's frames, or null when the GIF holds one picture or its frames cannot be had
// (it then shows as the still it decoded to).
ui::ImagePtr gifAnimation(GdkPixbufLoader* loader, const std::string& bytes, const Prepared& prepared,
                          const DecodeRequest& request) {
  GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader);
  if (!animation || gdk_pixbuf_animation_is_static_image(animation)) return nullptr;
  const std::vector<int> delays = gifFrameDelays(bytes);
  if (delays.size() < 2) return nullptr;
  const std::uint64_t pixels = std::uint64_t(prepared.targetWidth) * std::uint64_t(prepared.targetHeight);
  if (delays.size() > kMaxAnimationPictures || pixels * delays.size() > request.limits.maxAnimationPixels) {
    foundation::logWarning("webimage", "an animation of {} frames of {} x {} pixels is too large to play; shown still",
                           delays.size(), prepared.targetWidth, prepared.targetHeight);
    return nullptr;
  }
  auto pictures = animationPictures(animation, delays, prepared, pixelsPerPoint(request));
  if (pictures.empty()) {
    foundation::logWarning("webimage", "the frames of an animated GIF cannot be decoded; shown still");
    return nullptr;
  }
  return pacedAnimation(pictures, delays);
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
    if (isGif(bytes)) result.image = gifAnimation(loader, bytes, prepared, request);
    if (!result.image)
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

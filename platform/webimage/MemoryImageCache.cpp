#include "platform/webimage/MemoryImageCache.h"

#include <algorithm>

namespace webimage {

namespace {
// SVG pictures hold no pixels until drawn; they still take a place.
std::size_t costOf(const ui::Image& image) { return std::max<std::size_t>(image.byteCost(), 1024); }
}  // namespace

ui::ImagePtr MemoryImageCache::image(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second);
  return it->second->image;
}

void MemoryImageCache::store(const std::string& key, ui::ImagePtr image) {
  if (!image) {
    remove(key);
    return;
  }
  const std::size_t cost = costOf(*image);
  remove(key);
  if (cost > limit_) return;
  trimTo(limit_ - cost);
  order_.push_front(Entry{key, std::move(image), cost});
  index_[key] = order_.begin();
  total_ += cost;
}

void MemoryImageCache::remove(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return;
  total_ -= it->second->cost;
  order_.erase(it->second);
  index_.erase(it);
}

void MemoryImageCache::clearMemory() {
  order_.clear();
  index_.clear();
  total_ = 0;
}

void MemoryImageCache::setByteLimit(std::size_t limit) {
  limit_ = limit;
  trimTo(limit_);
}

void MemoryImageCache::trimTo(std::size_t limit) {
  while (total_ > limit && !order_.empty()) {
    total_ -= order_.back().cost;
    index_.erase(order_.back().key);
    order_.pop_back();
  }
}

}  // namespace webimage

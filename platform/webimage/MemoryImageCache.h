#pragma once
// Decoded pictures by key (the address, plus a transformer's key), bounded in bytes of pixels:
// when a new entry would pass the bound, the least recently used ones leave first. Main thread.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/ui/Image.h"

namespace webimage {

class MemoryImageCache {
 public:
  explicit MemoryImageCache(std::size_t byteLimit = 128u * 1024u * 1024u) : limit_(byteLimit) {}

  // A hit makes the entry the most recently used.
  ui::ImagePtr image(const std::string& key);
  bool contains(const std::string& key) const { return index_.count(key) != 0; }
  // A picture larger than the whole bound is not kept.
  void store(const std::string& key, ui::ImagePtr image);
  void remove(const std::string& key);
  void clearMemory();

  void setByteLimit(std::size_t limit);
  std::size_t byteLimit() const { return limit_; }
  std::size_t totalBytes() const { return total_; }
  std::size_t count() const { return index_.size(); }

 private:
  struct Entry {
    std::string key;
    ui::ImagePtr image;
    std::size_t cost;
  };
  void trimTo(std::size_t limit);

  std::size_t limit_;
  std::size_t total_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace webimage

#pragma once
// Downloaded bytes by address, one file per address in a folder of the user's cache
// ($XDG_CACHE_HOME/zarvo/images, else ~/.cache/zarvo/images). Files are written whole or not at
// all; a hit refreshes the file's time, so pruning drops the least recently used. Safe from any
// thread: each call works on files only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace webimage {

class DiskImageCache {
 public:
  explicit DiskImageCache(std::string directory);
  // "$XDG_CACHE_HOME/zarvo/images", the variable when it is an absolute path, else ~/.cache.
  static std::string defaultDirectory();

  const std::string& directory() const { return directory_; }
  std::string pathFor(const std::string& url) const;

  std::optional<std::string> read(const std::string& url) const;
  bool write(const std::string& url, const std::string& bytes) const;
  // A damaged entry is moved aside (kept for a look, pruned later), so the next read misses.
  void setAside(const std::string& url) const;
  void remove(const std::string& url) const;

  struct PruneResult {
    std::size_t removed = 0;
    std::uint64_t bytesLeft = 0;
  };
  // Removes entries older than maxAge, then the least recently used until at most maxBytes
  // remain; entries set aside and unfinished writes go too.
  PruneResult prune(std::chrono::seconds maxAge, std::uint64_t maxBytes) const;

 private:
  std::string directory_;
};

}  // namespace webimage

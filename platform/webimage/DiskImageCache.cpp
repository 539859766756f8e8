/*
 * Keeps downloaded pictures as files in one directory, one per address, and holds no index in
 * memory: the file name is worked out from the address on each call, and the files' times and
 * sizes are all that pruning goes by. Reading an entry renews its modification time, so prune()
 * treats the time of last use as the age. Writing goes through a temporary file with another
 * extension, which reading never looks at.
 */
#include "platform/webimage/DiskImageCache.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <glib.h>
#include <unistd.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"

namespace webimage {

namespace fs = std::filesystem;

namespace {
constexpr const char* kExtension = ".img";
}

DiskImageCache::DiskImageCache(std::string directory) : directory_(std::move(directory)) {}

std::string DiskImageCache::defaultDirectory() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  fs::path base;
  // A relative path is ignored, as it would make the cache depend on the working directory. An
  // unset or empty HOME falls back to what GLib finds.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : g_get_home_dir()) / ".cache";
  }
  return (base / "zarvo" / "images").string();
}

// An address may contain slashes or be too long for a file name, while its digest is always 64 hex
// digits. GLib allocates the digest, so it is copied and then freed here.
std::string DiskImageCache::pathFor(const std::string& url) const {
  gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, url.c_str(), static_cast<gssize>(url.size()));
  std::string name = std::string(digest) + kExtension;
  g_free(digest);
  return (fs::path(directory_) / name).string();
}

std::optional<std::string> DiskImageCache::read(const std::string& url) const {
  const std::string path = pathFor(url);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  auto bytes = foundation::readWholeFile(path);
  // Marks the entry as just used for prune(). A failure here is ignored, as the bytes are already
  // read.
  if (bytes) fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
  return bytes;
}

bool DiskImageCache::write(const std::string& url, const std::string& bytes) const {
  // Whole or not at all, through a rename; not synced, as a cache may lose an entry in a crash
  // (a damaged one is set aside on reading) and a sync per picture costs more than the download.
  static std::atomic<unsigned> serial{0};
  const std::string path = pathFor(url);
  // The process number and the counter keep two writers of the same address, in other threads or
  // processes, from sharing a temporary file.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  std::error_code ec;
  // The error is not looked at here: without the directory the stream below cannot open, and the
  // write fails there.
  fs::create_directories(directory_, ec);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      fs::remove(temporary, ec);
      foundation::logWarning("webimage", "cannot write the cache entry for {}", url);
      return false;
    }
  }
  // Both names are in the same directory, so the rename stays on one file system and replaces an
  // older entry in one step.
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

void DiskImageCache::setAside(const std::string& url) const {
  foundation::logWarning("webimage", "damaged cache entry for {} set aside", url);
  foundation::setFileAside(pathFor(url));
}

void DiskImageCache::remove(const std::string& url) const {
  std::error_code ec;
  fs::remove(pathFor(url), ec);
}

DiskImageCache::PruneResult DiskImageCache::prune(std::chrono::seconds maxAge, std::uint64_t maxBytes) const {
  PruneResult result;
  std::error_code ec;
  if (!fs::is_directory(directory_, ec)) return result;
  struct File {
    fs::path path;
    fs::file_time_type time;
    std::uint64_t size;
  };
  std::vector<File> entries;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& item : fs::directory_iterator(directory_, ec)) {
    std::error_code e;
    if (!item.is_regular_file(e)) continue;
    const auto& path = item.path();
    const bool entry = path.extension() == kExtension;
    const auto time = item.last_write_time(e);
    if (e) continue;
    // Set-aside entries and cut-short writes are never read again.
    if (!entry || now - time > maxAge) {
      if (fs::remove(path, e)) ++result.removed;
      continue;
    }
    entries.push_back({path, time, static_cast<std::uint64_t>(item.file_size(e))});
  }
  // Newest first, so the space goes to the entries used last.
  std::sort(entries.begin(), entries.end(), [](const File& a, const File& b) { return a.time > b.time; });
  std::uint64_t total = 0;
  for (const auto& f : entries) {
    std::error_code e;
    // Skips an entry that does not fit and goes on, so a smaller, older one may still be kept.
    // With a limit of 100 and sizes 60, 50 and 30, the 50 is removed, the 30 stays and bytesLeft
    // is 90.
    if (total + f.size > maxBytes) {
      if (fs::remove(f.path, e)) ++result.removed;
      continue;
    }
    total += f.size;
  }
  result.bytesLeft = total;
  return result;
}

}  // namespace webimage

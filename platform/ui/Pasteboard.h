#pragma once
// The clipboard. In memory unless a host installs a backend for the desktop's clipboard.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ui {

class Pasteboard {
 public:
  struct Backend {
    std::function<std::optional<std::string>()> readString;
    std::function<void(const std::string&)> writeString;
  };

  static Pasteboard& general();

  std::optional<std::string> string() const;
  void setString(std::optional<std::string> text);  // nothing clears it
  bool hasStrings() const { return string().has_value(); }
  // Grows with every change made through this object.
  uint64_t changeCount() const { return changeCount_; }

  // An empty backend goes back to memory.
  void setBackend(Backend backend) { backend_ = std::move(backend); }

 private:
  Backend backend_;
  std::optional<std::string> text_;
  uint64_t changeCount_ = 0;
};

}  // namespace ui

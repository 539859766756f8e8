#pragma once
// A text in runs of emphasis, for the few engine texts that the screens draw in more than one
// style. The engine has no fonts or colours: the client maps `strong` to its bold font and
// `accent` to its accent colour.

#include <string>
#include <vector>

namespace engine {

struct StyledText {
  struct Run {
    std::string text;
    bool strong = false;
    bool accent = false;
    bool operator==(const Run&) const = default;
  };
  std::vector<Run> runs;

  StyledText& append(std::string text, bool strong = false, bool accent = false) {
    if (!text.empty()) runs.push_back(Run{std::move(text), strong, accent});
    return *this;
  }
  std::string plain() const {
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
  }
  bool empty() const { return runs.empty(); }
  bool operator==(const StyledText&) const = default;
};

}  // namespace engine

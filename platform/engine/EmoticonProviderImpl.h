#pragma once
// The emoticons the client holds locally: the picture (and sound, where one exists) of each
// emoticon id, from the resources' emoticon folder.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LocalEmoticon {
  int id = 0;
  std::optional<std::string> imageURL;  // file:// address of the picture
  std::optional<std::string> soundURL;  // file:// address of the sound
  // file:// addresses of an animated sticker's frames, in order (empty for a still picture).
  std::vector<std::string> frameURLs;
};

class EmoticonProviderImpl {
 public:
  static EmoticonProviderImpl& shared();
  // The emoticon of an id; nothing for an id the client has no picture of.
  static std::optional<LocalEmoticon> get(int id);

  // Reads resources/images/emoticons ("emoticon_<id>.svg|png", "emoticon_<id>.ogg|wav", and
  // the frames of an animated one, "emoticon_<id>_<n>.svg|png", played in the order of n).
  void load(const std::string& directory);
  void setForTesting(std::map<int, LocalEmoticon> emoticons) {
    emoticons_ = std::move(emoticons);
    loaded_ = true;
  }

 private:
  EmoticonProviderImpl() = default;
  std::map<int, LocalEmoticon> emoticons_;
  bool loaded_ = false;
};

}  // namespace engine

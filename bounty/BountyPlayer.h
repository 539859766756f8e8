#pragma once
// One player as the spell views show it: id, name, avatar and chips, the picture to draw and
// the flags of the spell use being shown.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/engine/RobAPlayerSpellUse.h"
#include "platform/ui/Image.h"
#include "ui/platform/Engine.h"

namespace app {

// Where a picture comes from: an address to load (with what shows until it arrives), or a
// picture at hand.
struct ImageType {
  struct Remote {
    std::string url;
    ui::ImagePtr placeHolder;
    friend bool operator==(const Remote&, const Remote&) = default;
  };
  struct Local {
    ui::ImagePtr image;
    friend bool operator==(const Local&, const Local&) = default;
  };
  std::variant<Local, Remote> value;
  friend bool operator==(const ImageType&, const ImageType&) = default;
};

struct BountyPlayer {
  int64_t id = 0;
  std::string name{};
  std::string avatar{};  // the room's avatar path
  int64_t chips = 0;
  ImageType image{};
  std::string chipsString{};
  bool usedImmunity = false;
  bool InvolvedInSpellExecution = false;
  friend bool operator==(const BountyPlayer&, const BountyPlayer&) = default;
};

// The picture: the default avatar for an empty path, else the skin's picture address followed
// by the path ("avatar/" put before a path that does not name it).
BountyPlayer makeBountyPlayer(const engine::BountySpellPlayerModel& from);

}  // namespace app

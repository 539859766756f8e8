/*
 * Turns the engine's record of a player in a spell use into the value the spell views draw,
 * choosing between a remote picture and the default one.
 */
#include "bounty/BountyPlayer.h"

#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "platform/foundation/NumberFormatting.h"

namespace app {

BountyPlayer makeBountyPlayer(const engine::BountySpellPlayerModel& from) {
  auto defaultAvatar = ui::Image::named(engine::SkinImages::named("defaultAvatar"));
  ImageType image{ImageType::Local{defaultAvatar}};
  if (!from.avatarPath.empty()) {
    // "avatar" counts anywhere in the path: "7.png" becomes "avatar/7.png", while "my_avatar.png"
    // goes through unchanged.
    std::string path =
        from.avatarPath.find("avatar") == std::string::npos ? "avatar/" + from.avatarPath : from.avatarPath;
    image = ImageType{ImageType::Remote{engine::Skin::shared().imageBaseUrl + path, defaultAvatar}};
  }
  BountyPlayer player;
  player.id = from.id;
  player.name = from.name;
  player.avatar = from.avatarPath;
  player.chips = from.chips;
  player.image = std::move(image);
  player.chipsString = foundation::formatNumber(static_cast<double>(from.chips));
  player.usedImmunity = from.immunity;
  player.InvolvedInSpellExecution = from.involvement;
  return player;
}

}  // namespace app

#pragma once
// The session settings' spell-text table: for each spell kind its title and description in
// the languages the room offers. The spell book lists it; the spell rows take their titles
// from it.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/BountySpellVariant.h"
#include "platform/foundation/Json.h"

namespace engine {

struct Setting;

struct BountySpellDescriptionModel {
  struct Localised {
    std::string languageCode;
    std::string title;
    std::string description;
  };
  BountySpellVariant variant = BountySpellVariant::none;
  std::vector<Localised> texts;

  // {"variant": ordinal, "texts": [{"languageCode", "title", "description"}]}; nothing for an
  // entry without a known variant; a text without a language code is left out.
  static std::optional<BountySpellDescriptionModel> fromJson(const foundation::Json& j);
};

// The table the settings carry under "bountySpellTexts"; empty when they carry none.
std::vector<BountySpellDescriptionModel> bountySpellDescriptions(const Setting& setting);

}  // namespace engine

#include "betting/GameConfigurations.h"

namespace betting {

GameConfigurations GameConfigurations::defaults() {
  using C = BetValueType::Case;
  return {
      .preFlopNL = {C::twoBB, C::threeBB, C::fourBB},
      .preFlopPL = {C::twoBB, C::threeBB, C::pot},
      .postFlopNL = {C::halfPot, C::twoThirdsPot, C::allIn},
      .postFlopPL = {C::halfPot, C::twoThirdsPot, C::pot},
  };
}

foundation::Json GameConfigurations::toJson() const {
  return {{"preFlopNL", preFlopNL.toJson()},
          {"preFlopPL", preFlopPL.toJson()},
          {"postFlopNL", postFlopNL.toJson()},
          {"postFlopPL", postFlopPL.toJson()}};
}

std::optional<GameConfigurations> GameConfigurations::fromJson(const foundation::Json& j) {
  GameConfigurations out;
  for (auto [key, slot] : {std::pair{"preFlopNL", &out.preFlopNL}, std::pair{"preFlopPL", &out.preFlopPL},
                           std::pair{"postFlopNL", &out.postFlopNL}, std::pair{"postFlopPL", &out.postFlopPL}}) {
    const foundation::Json* member = foundation::jsonMember(j, key);
    if (!member) return std::nullopt;
    auto group = BetConfiguration::fromJson(*member);
    if (!group) return std::nullopt;
    *slot = *group;
  }
  return out;
}

}  // namespace betting

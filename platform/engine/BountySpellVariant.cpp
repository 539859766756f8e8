#include "platform/engine/BountySpellVariant.h"

#include <array>

#include "platform/engine/Localisation.h"

namespace engine {

namespace {
constexpr std::array<const char*, kBountySpellVariantCount> kSlugs{
    "none",   "unknown", "double_bounty", "shield",        "extra_time", "reveal",
    "freeze", "rob",     "block",         "jackpot_boost", "mystery"};
constexpr std::array<const char*, kBountySpellVariantCount> kTextKeys{
    "SPELL.NONE",   "SPELL.UNKNOWN", "SPELL.DOUBLEBOUNTY", "SPELL.SHIELD",       "SPELL.EXTRATIME", "SPELL.REVEAL",
    "SPELL.FREEZE", "SPELL.ROB",     "SPELL.BLOCK",        "SPELL.JACKPOTBOOST", "SPELL.MYSTERY"};
}  // namespace

std::optional<BountySpellVariant> bountySpellVariantAtPosition(int p) {
  if (p < 0 || p >= kBountySpellVariantCount) return std::nullopt;
  return static_cast<BountySpellVariant>(p);
}

std::optional<BountySpellVariant> bountySpellVariantFromSpellId(int id) {
  if (id < 0) return std::nullopt;
  return bountySpellVariantAtPosition(id + 2);
}

std::string text(BountySpellVariant v) { return clean(kTextKeys[static_cast<std::size_t>(v)]); }

std::string imageName(BountySpellVariant v, int state) {
  const char* suffix = state == 0 ? "" : state == 1 ? "_used" : "_disabled";
  return std::string("spells/spell_") + kSlugs[static_cast<std::size_t>(v)] + suffix;
}

std::string largeImageName(BountySpellVariant v) {
  return std::string("spells/spell_") + kSlugs[static_cast<std::size_t>(v)] + "_large";
}

}  // namespace engine

/*
 * Converts a spell cast between its JSON form and SpellUse, with one set of key names serving both
 * directions. Reading first settles the parts a cast cannot do without, then takes the optional
 * ones leniently, so that a bad detail costs only itself. Writing leaves out an unset target or
 * block, which reading takes as unset again.
 */
#include "platform/engine/SpellUse.h"

namespace engine {

namespace {
constexpr const char* kTournamentId = "tournamentId";
constexpr const char* kTableId = "tableId";
constexpr const char* kSpellId = "spellId";
constexpr const char* kCaster = "caster";
constexpr const char* kTarget = "target";
constexpr const char* kBlocked = "blocked";
constexpr const char* kDescription = "description";
constexpr const char* kRows = "rows";
constexpr const char* kLeft = "left";
constexpr const char* kRight = "right";
constexpr const char* kAccented = "accented";
constexpr const char* kBlock = "block";
constexpr const char* kTitle = "title";
constexpr const char* kContent = "content";
constexpr const char* kUsers = "users";
}  // namespace

std::optional<SpellUse> SpellUse::fromJson(const foundation::Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto caster = BountySpellPlayerModel::fromJson(foundation::jsonObject(j, kCaster));
  auto table = foundation::jsonOptionalInt(j, kTableId);
  auto spell = foundation::jsonOptionalInt(j, kSpellId);
  // These three are checked before anything is built; a missing tournament id does not reject the
  // cast.
  if (!caster || !table || !spell) return std::nullopt;
  SpellUse use;
  use.tournamentId = foundation::jsonInt(j, kTournamentId);
  use.tableId = *table;
  use.spellId = static_cast<int>(*spell);
  use.caster = *caster;
  if (const auto* t = foundation::jsonMember(j, kTarget); t && t->is_object())
    use.target = BountySpellPlayerModel::fromJson(*t);
  // A block needs a target that parsed: "blocked": true without one reads as false.
  use.blocked = use.target && foundation::jsonBool(j, kBlocked);
  use.description = foundation::jsonString(j, kDescription);
  for (const auto& r : foundation::jsonArray(j, kRows)) {
    // An entry that is no object is skipped, and the rows around it keep their order.
    if (!r.is_object()) continue;
    use.rows.push_back(
        Row{foundation::jsonString(r, kLeft), foundation::jsonString(r, kRight), foundation::jsonBool(r, kAccented)});
  }
  if (const auto* b = foundation::jsonMember(j, kBlock); b && b->is_object()) {
    // The shape decides the kind of block. A "users" array makes it Multiple, even when a title is
    // there too; otherwise the presence of a title makes it Single; with neither, the block stays
    // unset.
    if (const auto* users = foundation::jsonMember(*b, kUsers); users && users->is_array()) {
      Multiple m{foundation::jsonString(*b, kDescription), {}};
      // Entries that are not strings are dropped: ["a", 5, "b"] gives two users. An empty array
      // still makes a Multiple.
      for (const auto& u : *users)
        if (u.is_string()) m.users.push_back(u.get<std::string>());
      use.block = std::move(m);
    } else if (foundation::jsonMember(*b, kTitle)) {
      use.block = Single{foundation::jsonString(*b, kTitle), foundation::jsonString(*b, kContent)};
    }
  }
  return use;
}

foundation::Json SpellUse::toJson() const {
  foundation::Json j{{kTournamentId, tournamentId},     {kTableId, tableId}, {kSpellId, spellId},
                     {kCaster, caster.toJson()},        {kBlocked, blocked}, {kDescription, description},
                     {kRows, foundation::Json::array()}};
  if (target) j[kTarget] = target->toJson();
  for (const auto& r : rows)
    j[kRows].push_back(foundation::Json{{kLeft, r.left}, {kRight, r.right}, {kAccented, r.accented}});
  // Each kind writes the key by which fromJson recognises it: "users" for Multiple, even when
  // empty, and "title" for Single.
  if (block) {
    if (const auto* s = std::get_if<Single>(&*block))
      j[kBlock] = foundation::Json{{kTitle, s->title}, {kContent, s->content}};
    else if (const auto* m = std::get_if<Multiple>(&*block))
      j[kBlock] = foundation::Json{{kDescription, m->description}, {kUsers, m->users}};
  }
  return j;
}

}  // namespace engine

#include "platform/engine/BountySpellDescription.h"

#include "platform/engine/SessionManager.h"

namespace engine {

namespace {
std::string text(const foundation::Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string{};
}
}  // namespace

std::optional<BountySpellDescriptionModel> BountySpellDescriptionModel::fromJson(const foundation::Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto v = j.find("variant");
  if (v == j.end() || !v->is_number_integer()) return std::nullopt;
  auto variant = bountySpellVariantAtPosition(v->get<int>());
  if (!variant) return std::nullopt;
  BountySpellDescriptionModel model;
  model.variant = *variant;
  if (auto texts = j.find("texts"); texts != j.end() && texts->is_array()) {
    for (const auto& t : *texts) {
      if (!t.is_object()) continue;
      Localised l{text(t, "languageCode"), text(t, "title"), text(t, "description")};
      if (l.languageCode.empty()) continue;
      model.texts.push_back(std::move(l));
    }
  }
  return model;
}

std::vector<BountySpellDescriptionModel> bountySpellDescriptions(const Setting& setting) {
  std::vector<BountySpellDescriptionModel> out;
  auto list = setting.raw.find("bountySpellTexts");
  if (list == setting.raw.end() || !list->is_array()) return out;
  for (const auto& entry : *list)
    if (auto model = BountySpellDescriptionModel::fromJson(entry)) out.push_back(std::move(*model));
  return out;
}

}  // namespace engine

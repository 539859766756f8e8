#include "platform/engine/AOFCache.h"

#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Preferences.h"

namespace engine {

namespace {
constexpr const char* kKey = "engine.aof_cache";  // {"<table id>": {"on": bool, "at": seconds}}

foundation::Json entries(foundation::Preferences& store) {
  auto j = store.object(kKey);
  return j && j->is_object() ? *j : foundation::Json::object();
}
double now() { return foundation::Date::now().secondsSince1970; }
}  // namespace

std::optional<bool> AOFCache::get(foundation::Preferences& store, int64_t tableID, double at) {
  foundation::Json all = entries(store);
  auto it = all.find(std::to_string(tableID));
  if (it == all.end() || !it->is_object()) return std::nullopt;
  const auto* on = foundation::jsonMember(*it, "on");
  double stamp = foundation::jsonDouble(*it, "at");
  if (!on || !on->is_boolean() || at - stamp > kLifetimeSeconds) return std::nullopt;
  return on->get<bool>();
}

void AOFCache::set(foundation::Preferences& store, int64_t tableID, bool on, double at) {
  foundation::Json all = entries(store);
  all[std::to_string(tableID)] = foundation::Json{{"on", on}, {"at", at}};
  store.set(kKey, all);
}

void AOFCache::pruneExpiredEntries(foundation::Preferences& store, double at) {
  foundation::Json all = entries(store);
  foundation::Json kept = foundation::Json::object();
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it->is_object() && at - foundation::jsonDouble(*it, "at") <= kLifetimeSeconds) kept[it.key()] = *it;
  if (kept.size() != all.size()) store.set(kKey, kept);
}

std::optional<bool> AOFCache::get(int64_t tableID) { return get(foundation::Preferences::standard(), tableID, now()); }
void AOFCache::set(int64_t tableID, bool on) { set(foundation::Preferences::standard(), tableID, on, now()); }
void AOFCache::pruneExpiredEntries() { pruneExpiredEntries(foundation::Preferences::standard(), now()); }

}  // namespace engine

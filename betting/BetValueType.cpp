#include "betting/BetValueType.h"

#include <array>
#include <cstdio>
#include <utility>

namespace betting {
namespace {

using C = BetValueType::Case;

constexpr std::array<std::pair<C, const char*>, 13> kNames{{
    {C::disabled, "/"},
    {C::twoBB, "2BB"},
    {C::threeBB, "3BB"},
    {C::fourBB, "4BB"},
    {C::fiveBB, "5BB"},
    {C::tenBB, "10BB"},
    {C::allIn, "All-In"},
    {C::oneQuarterPot, "1/4 Pot"},
    {C::oneThirdPot, "1/3 Pot"},
    {C::halfPot, "1/2 Pot"},
    {C::twoThirdsPot, "2/3 Pot"},
    {C::threeQuartersPot, "3/4 Pot"},
    {C::pot, "Pot"},
}};

}  // namespace

std::string BetValueType::title() const {
  if (case_ == C::percentage) return percent_ >= 1 ? std::to_string(percent_) + "%" : "Enter %";
  for (const auto& [c, name] : kNames)
    if (c == case_) return name;
  return "/";
}

foundation::Json BetValueType::toJson() const {
  if (case_ == C::percentage) return {{"type", "percentage"}, {"value", percent_}};
  return {{"type", "named"}, {"value", title()}};
}

std::optional<BetValueType> BetValueType::fromJson(const foundation::Json& j) {
  const foundation::Json* type = foundation::jsonMember(j, "type");
  const foundation::Json* value = foundation::jsonMember(j, "value");
  if (!type || !type->is_string() || !value) return std::nullopt;
  const auto& typeName = type->get_ref<const std::string&>();
  if (typeName == "percentage") {
    if (!value->is_number_integer()) return std::nullopt;
    // Unsigned values above the signed range are no sensible percentage either.
    if (value->is_number_unsigned() && value->get<uint64_t>() > 90) return percentage(50);
    int64_t n = value->get<int64_t>();
    return percentage(n >= 10 && n <= 90 ? n : 50);
  }
  if (typeName == "named") {
    if (!value->is_string()) return std::nullopt;
    const auto& name = value->get_ref<const std::string&>();
    for (const auto& [c, stored] : kNames)
      if (name == stored) return BetValueType(c);
    std::printf("ERROR: Unsupported bet value type: %s, falling back to disabled\n", name.c_str());
    std::fflush(stdout);
    return BetValueType(C::disabled);
  }
  return std::nullopt;
}

}  // namespace betting

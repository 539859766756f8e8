#pragma once
// The game settings' web-shop record (beside the names of engine/Protocol.h): the departments
// of the shop the room has open, {chips, tickets, avatars, bundles}, each a bool. The main menu
// offers the shop while one is open.

namespace engine::protocol::setting {

inline constexpr const char* kWebShop = "webShop";
inline constexpr const char* kWebShopChips = "chips";
inline constexpr const char* kWebShopTickets = "tickets";
inline constexpr const char* kWebShopAvatars = "avatars";
inline constexpr const char* kWebShopBundles = "bundles";

}  // namespace engine::protocol::setting

#pragma once
// Which request a payment gateway form makes.

namespace app {

enum class GatewayViewType { withdraw, deposit };

}  // namespace app

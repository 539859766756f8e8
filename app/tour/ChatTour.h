#pragma once
// The tour's pictures of the table chat in a live table window: the panel with the dealer's
// history during a hand, a chat line in a bubble beside its seat, and the sticker picker.

#include "app/tour/LoginTour.h"

namespace app {

// table-chat-open, table-chat-bubble and table-emoticon-picker; false when the table did not
// reach a hand.
bool tourTableChat(const TourShot& shoot);

}  // namespace app

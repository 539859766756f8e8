#pragma once
// A small round count on a corner of a button or tab (unread chat lines, say): the count in
// decimal, hidden while there is nothing to count.

#include <memory>

#include "platform/ui/View.h"
#include "platform/viewlayer/LabelText.h"

namespace app {

inline constexpr double kCountBadgeSide = 16;

std::shared_ptr<viewlayer::LabelText> makeCountBadge();
// Adds the badge to the top-right corner of `host`.
void pinCountBadge(ui::View& host, const std::shared_ptr<viewlayer::LabelText>& badge);
// Shows `count`, or hides the badge for 0 and less.
void setBadgeCount(viewlayer::LabelText& badge, int count);

}  // namespace app

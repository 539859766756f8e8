#pragma once
// The looks the hand-history screens share: their title font, the colours of their labels and
// cards, and the call-to-action button.

#include <functional>
#include <string>

#include "platform/declarative/Node.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace handhistory::style {

ui::Font title();
ui::Font body();
ui::Font caption();
ui::Color secondaryText();
ui::Color cardBackground();
ui::Color accent();  // the skin colour set's first colour
ui::Color win();
ui::Color loss();
// The design system's call-to-action button: the main image behind the title.
declarative::Node ctaButton(std::string title, std::function<void()> action);

}  // namespace handhistory::style

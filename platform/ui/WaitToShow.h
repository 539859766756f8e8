#pragma once
// Views that put their work off while nobody could see them (a list builds no cells while it is
// hidden, inside a hidden view or in no window) and ask for a layout once they show. View tells
// this as views show or come into a window. Main thread only.

namespace ui {

class View;
class Window;

// Not hidden, under no hidden view, and in a window.
bool isShownInWindow(const View& view);

// The view gets setNeedsLayout() once it is shown in a window; asking again while it waits
// changes nothing.
void layoutWhenShown(View& view);

// Something in the window was shown or came into it: the views waiting there that show now are
// laid out again.
void layoutShownViews(const Window& window);

}  // namespace ui

// The cursor the window resolves is the one the native window shows. Needs a display (runs
// under Xvfb as gtk_e2e.cursor; skipped without one).

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>

#include "platform/gtk/GtkSceneWindow.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Event.h"
#include "platform/ui/Window.h"

namespace {

struct NativeCursorTest : ::testing::Test {
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    window = ui::View::make<ui::Window>(foundation::Size{300, 200});
    hand = ui::View::make<ui::View>(foundation::Rect{20, 20, 100, 60});
    hand->setCursor(ui::Cursor::pointingHand);
    window->addSubview(hand);
  }

  void move(foundation::Point p, ui::EventType type = ui::EventType::mouseMoved) {
    ui::Event e;
    e.type = type;
    e.location = p;
    window->sendEvent(e);
  }

  // What GDK shows in the drawing area's window; GDK hands out one cursor object per name.
  GdkCursor* shown() {
    GtkWidget* area = gtk_bin_get_child(GTK_BIN(native->overlay()));
    GdkWindow* gw = gtk_widget_get_window(area);
    return gw ? gdk_window_get_cursor(gw) : nullptr;
  }
  GdkCursor* named(const char* name) {
    GdkCursor* c = gdk_cursor_new_from_name(gdk_display_get_default(), name);
    if (c) g_object_unref(c);  // the display's cache keeps it
    return c;
  }
  void settle() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::View> hand;
  std::unique_ptr<gtk::GtkSceneWindow> native;
};

TEST_F(NativeCursorTest, TheHoveredViewsCursorReachesTheNativeWindowEvenWhenResolvedBeforeItExisted) {
  native = std::make_unique<gtk::GtkSceneWindow>(window);
  move({50, 50});  // before the native window is realised
  ASSERT_EQ(window->currentCursor(), ui::Cursor::pointingHand);
  native->show();
  settle();
  ASSERT_NE(named("pointer"), nullptr);
  EXPECT_EQ(shown(), named("pointer"));

  move({200, 150});
  EXPECT_EQ(shown(), named("default"));
  move({50, 50});
  hand->setCursor(ui::Cursor::notAllowed);  // changed under the pointer: shown at once
  EXPECT_EQ(shown(), named("not-allowed"));
  move({0, 0}, ui::EventType::mouseExited);
  EXPECT_EQ(shown(), nullptr);
}

}  // namespace

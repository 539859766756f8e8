// The client's entry point: hands the process to the application's main loop with the
// application delegate, which sets the client up when launching finishes.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/e2e/RoomSeatsDump.h"
#include "app/tour/Tour.h"
#include "app/tour/WebPagePictures.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/StackTrace.h"
#include "platform/gtk/DebugDump.h"
#include "platform/gtk/GtkHost.h"
#include "platform/gtk/WebPageSnapshot.h"
#include "platform/ui/Application.h"

namespace {

int runDesktop(const std::string& debugDump, bool gallery) {
  gtk::GtkHost host;
  ui::Application application;
  // The engine's room runs in this process; the socket and the HTTP client talk to it.
  auto room = engine::LocalRoom::start(&foundation::Preferences::standard(), engine::EnginePreferences::standard());
  if (!debugDump.empty())
    gtk::dumpOnSignal(
        debugDump, [&host] { return host.windows(); }, [&room] { return app::describeRoomSeats(*room); });
  // The engine connects as soon as it runs; the connection states reach the toast.
  engine::Socket::shared().connect();
  // For developers: the controls gallery in place of the main window.
  app::AppDelegate::galleryAsMainWindow = gallery;
  return application.run(host, std::make_shared<app::AppDelegate>());
}

}  // namespace

int main(int argc, char** argv) {
  foundation::installCrashHandler();
  std::string debugDump;
  bool gallery = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tour") == 0) {
      std::string dir = i + 1 < argc ? argv[i + 1] : "tour";
      // With a display, WebKit draws the tour's web pages offscreen.
      if (gtk::GtkHost::available())
        app::tour::webPageDrawer() = [](const std::string& url, foundation::Size size) {
          return gtk::snapshotWebPage(url, size);
        };
      return app::runTour(dir);
    }
    // For end-to-end scripts: SIGUSR1 writes the windows' dump (and a picture) to the path.
    if (std::strcmp(argv[i], "--debug-dump") == 0 && i + 1 < argc) debugDump = argv[++i];
    if (std::strcmp(argv[i], "--gallery") == 0) gallery = true;
  }
  if (!gtk::GtkHost::available()) {
    std::printf("zarvo: no display; run with --tour DIR for pictures of the screens\n");
    return 0;
  }
  return runDesktop(debugDump, gallery);
}

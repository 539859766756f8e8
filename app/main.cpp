// The client's entry point.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/gallery/Gallery.h"
#include "app/tour/Tour.h"
#include "foundation/StackTrace.h"
#include "gtk/DebugDump.h"
#include "gtk/GtkHost.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/SceneDelegate.h"
#include "ui/Window.h"
#include "ui/WindowScene.h"

namespace {

// Until the client's launch sequence takes over, the desktop shows the controls gallery.
class GallerySceneDelegate : public ui::SceneDelegate {
 public:
  void willConnect(ui::Scene& scene, ui::SceneSession&, const ui::SceneConnectionOptions&) override {
    auto& windowScene = static_cast<ui::WindowScene&>(scene);
    windowScene.setTitle("Zarvo");
    windowScene.sizeRestrictions()->setMinimumSize({900, 700});
    auto window = app::makeGalleryWindow(windowScene.windowSize());
    windowScene.addWindow(window);
    window->makeKeyAndVisible();
  }
};

class DesktopDelegate : public ui::ApplicationDelegate {
 public:
  ui::SceneConfiguration configurationForConnecting(ui::Application&, ui::SceneSession&,
                                                    const ui::SceneConnectionOptions&) override {
    return ui::SceneConfiguration::withDelegateClass<GallerySceneDelegate>("Default Configuration");
  }
};

int runDesktop(const std::string& debugDump) {
  gtk::GtkHost host;
  ui::Application application;
  if (!debugDump.empty()) gtk::dumpOnSignal(debugDump, [&host] { return host.windows(); });
  return application.run(host, std::make_shared<DesktopDelegate>());
}

}  // namespace

int main(int argc, char** argv) {
  foundation::installCrashHandler();
  std::string debugDump;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tour") == 0) {
      std::string dir = i + 1 < argc ? argv[i + 1] : "tour";
      return app::runTour(dir);
    }
    // For end-to-end scripts: SIGUSR1 writes the windows' dump (and a picture) to the path.
    if (std::strcmp(argv[i], "--debug-dump") == 0 && i + 1 < argc) debugDump = argv[++i];
  }
  if (!gtk::GtkHost::available()) {
    std::printf("zarvo: no display; run with --tour DIR for pictures of the screens\n");
    return 0;
  }
  return runDesktop(debugDump);
}

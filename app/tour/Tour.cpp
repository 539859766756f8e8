#include "app/tour/Tour.h"
#include "app/tour/BattleshipToggleTour.h"
#include "app/tour/SpellsTour.h"
#include "app/tour/TableWindowTour.h"
#include "app/tour/TournamentTour.h"

#include <cstdio>
#include <filesystem>

#include "ui/BaseController.h"
#include "app/NotificationDialogFactory.h"
#include "app/gallery/Gallery.h"
#include "app/gallery/SkinGallery.h"
#include "app/tour/CashierTour.h"
#include "app/tour/ChatTour.h"
#include "app/tour/ComponentsTour.h"
#include "app/tour/ControlsTour.h"
#include "app/tour/DialogsTour.h"
#include "app/tour/HandHistoryTour.h"
#include "app/tour/ImagesTour.h"
#include "app/tour/BettingTour.h"
#include "app/tour/StudBringInTour.h"
#include "app/tour/DrawTour.h"
#include "app/tour/LiveTablesTour.h"
#include "app/tour/PotsTour.h"
#include "app/tour/TableChipsTour.h"
#include "app/tour/LoginTour.h"
#include "app/tour/MenuTour.h"
#include "app/tour/MiniGameTour.h"
#include "app/tour/PagedTabTour.h"
#include "app/tour/PopupsTour.h"
#include "app/tour/PopupScenes.h"
#include "app/tour/PrivateStores.h"
#include "app/tour/SeatsTour.h"
#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/testing/WallClock.h"
#include "platform/render/RenderToPNG.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/TableView.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {
namespace {

// The date at which the tour's clock reads 0: 2026-01-15 19:00 UTC.
constexpr double kWallClockAtZero = 1768503600;

class TourWriter {
 public:
  explicit TourWriter(std::filesystem::path dir) : dir_(std::move(dir)) {}

  bool shoot(ui::Window& window, const std::string& name) {
    auto path = (dir_ / (name + ".png")).string();
    if (!render::renderToPNG(window, path, 2.0)) {
      foundation::logError("tour", "could not write {}", path);
      ok_ = false;
      return false;
    }
    std::printf("tour: %s\n", path.c_str());
    return true;
  }
  bool ok() const { return ok_; }

 private:
  std::filesystem::path dir_;
  bool ok_ = true;
};

// A screen on the screen base with its navigation bar shown and something in its content.
class TourScreen : public BaseController {
 public:
  void setupView() override {
    view()->setBackgroundColor(design::Colors::primaryBackgroundColor());
    containerView()->setBackgroundColor(design::Colors::secondaryBackgroundColor());
    auto text = ui::View::make<LabelText>(engine::clean("LABEL.CHECKCONNECTION"));
    containerView()->addSubview(text);
    text->makeConstraints([](layout::ConstraintMaker& make) { make.center.equalToSuperview(); });
  }
  void viewDidLoad() override {
    BaseController::viewDidLoad();
    showNavigationView();
  }
};

}  // namespace

bool walkTour(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  auto window = makeGalleryWindow();
  window->setVisible(true);
  window->setKeyWindow(true);
  loop.advance(0.5);
  shoot(*window, "controls");

  // The same window after some use: a press, typing into a field, the list scrolled.
  ui::testing::EventGenerator gen(*window);
  gen.tapById(kGalleryPressButton);
  gen.tapById(kGalleryPressButton);
  gen.tapById(kGallerySearchField);
  gen.typeText("Aurora");
  if (auto table = std::dynamic_pointer_cast<ui::TableView>(gen.findById(kGalleryTable))) {
    table->setContentOffset({0, 52 * 120}, false);
  }
  loop.advance(0.5);
  shoot(*window, "controls-in-use");

  auto skin = makeSkinGalleryWindow();
  skin->setVisible(true);
  loop.advance(0.1);
  shoot(*skin, "skin");

  // The main window: the login screen, then the lobby after the demo player's login.
  if (!tourLoginAndLobby(shoot)) return false;

  // A table window, opened by its table id through the scene operations.
  {
    TableWindowTour tables(tour::makeRunFolder("zarvo-tour-scenes").string(), 4711, "Aurora");
    loop.advance(0.5);
    if (auto table = tables.tableWindow()) {
      shoot(*table, "table-window");
      // The title bar's strip with the user's three open tables, the shown one marked.
      tables.openMoreTables();
      loop.advance(0.5);
      shoot(*table, "table-strip");
    } else {
      foundation::logError("tour", "the table window did not open");
      return false;
    }
  }
  // The seat cells in every state, over the felt.
  tourSeatStates(shoot);

  // Table windows in the middle of a hand at two, six and nine seats.
  if (!tourLiveTables(shoot)) return false;
  // Side pots, a board run twice and a rebuy offer: the bots' hands decide when the pots come, so
  // a picture missing is logged and the rest of the tour goes on.
  tourPots(shoot);
  // A rabbit hunt's cards and the leave confirmation at a live table.
  if (!tourTableChips(shoot)) return false;
  // The betting bar and the pre-action toggles in a table window.
  if (!tourBetting(shoot)) return false;
  // A live stud table at the user's bring-in: bring in or complete.
  if (!tourStudBringIn(shoot)) return false;
  // A draw game's draw: the chooser with picked cards and the draw buttons.
  if (!tourDraw(shoot)) return false;
  // The tournament window before and after its tournament starts.
  if (!tourTournament(shoot)) return false;
  // A table window's settings panel and its spell chooser.
  if (!tourSpellsAndSettings(shoot)) return false;
  // The table chat: the panel during a hand, a bubble at a seat, the sticker picker.
  if (!tourTableChat(shoot)) return false;

  // A slide-in panel, then a centred popup, over the controls window.
  {
    auto host = makeGalleryWindow();
    host->setVisible(true);
    auto panel = showTourPanel(host);
    loop.advance(0.5);  // past the entrance
    shoot(*host, "slide-in-panel");
    panel->hide(false);
    auto popup = showTourPopup(host);
    loop.advance(0.5);
    shoot(*host, "centred-popup");
  }

  // The adjusting popup, the question popup counting down and the drop-down list.
  tourPopups(shoot);

  // A screen with its navigation bar, then a toast sliding over it.
  {
    auto screenWindow = ui::View::make<ui::Window>(ui::Size{1100, 800});
    auto screen = std::make_shared<TourScreen>();
    screen->setTitle(engine::clean("TITLE.LOBY"));
    screenWindow->setRootViewController(screen);
    screenWindow->makeKeyAndVisible();
    loop.advance(0.1);
    shoot(*screenWindow, "navigation-bar");
    auto toast = NotificationDialogFactory::make([screenWindow] { return screenWindow; });
    toast->show(engine::clean("CONNECTION.CONNECTED"), NotificationDialogFactory::kKeepShown);
    loop.advance(0.5);
    shoot(*screenWindow, "toast");
  }

  // The loader, the connection-problem dialog, the no-internet and loading-user screens.
  tourDialogs(shoot);

  // A paged tab screen with three sample pages, the second one shown.
  tourPagedTabScreen(shoot);

  // The battleships board, the Spin&Go reel and the rob-a-player reel.
  tourMiniGames(shoot);
  // A battleships tournament's table: its toggle and the info top button, then the board open.
  tourBattleshipToggle(shoot);

  // The cashier's paged tabs.
  tourCashier(shoot);
  // The main menu over the lobby, the skin settings and the issue report.
  tourMenu(shoot);
  // The quick hand replay's sessions and hands, and a hand replayed at the replayer's table.
  tourHandHistory(shoot);

  // The shared components: label rows and coloured labels, the carousel and its neighbours.
  tourComponents(shoot);
  // The client's switches, segments, radio rows, fields and sliders.
  tourControlsComponents(shoot);
  // Remote images: loaded, loading and failed with their retry.
  tourImages(shoot);
  return true;
}

int runTour(const std::string& directory) {
  // Declared first, so it outlasts everything the walk leaves behind.
  tour::PrivateStores stores;
  if (!stores.inForce()) {
    foundation::logError("tour", "the tour's own preferences are not in force; the user's are left alone");
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    foundation::logError("tour", "cannot create {}: {}", directory, ec.message());
    return 1;
  }
  auto& loop = runloop::RunLoop::main();
  loop.useVirtualClock(0);
  TourWriter writer(directory);
  bool walked = false;
  {
    // Dates follow the virtual clock from a fixed evening, so the histories' times come out the
    // same on every run.
    foundation::testing::WallClockOverride dates([&loop] { return kWallClockAtZero + loop.now(); });
    walked = walkTour([&writer](ui::Window& w, const std::string& name) { return writer.shoot(w, name); });
    loop.reset();
  }
  loop.useMonotonicClock();
  return walked && writer.ok() ? 0 : 1;
}

}  // namespace app

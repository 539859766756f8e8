// The main menu's commands (MainMenuDelegate): each opens its screen over the lobby, or runs
// its account step. Screens of other subsystems come through MainMenuActions.
#include "menu/FeedbackReportView.h"
#include "menu/MainMenuActions.h"
#include "menu/MainMenuView.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/SkinFeatures.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/NavigationController.h"
#include "platform/viewlayer/SceneOperations.h"
#include "ui/OpenCashier.h"
#include "ui/Presenters.h"
#include "ui/platform/Design.h"

namespace app {

namespace {
// The logout confirmation reads it to forget the stored credentials.
constexpr const char* kRemoveCredentialsKey = "remove_credentials";
// Where the new password waits until the room has taken it.
constexpr const char* kTempPasswordService = "com.zarvo.poker";
// Together with the service name above, this identifies the one keychain entry that
// applyResetPassword() writes. Code that reads the entry back has to use the same pair.
constexpr const char* kTempPasswordAccount = "temp_password";

void playMenuSound() { engine::SoundManager::playSound(MainMenuView::kMenuSound); }

// Finds the navigation controller that pushes go to. The centre may be one itself, which is tested
// first, since asking it for its navigationController() would look for one around it. The result
// is null when there is no centre or it stands in no navigation controller.
std::shared_ptr<ui::NavigationController> centreNavigation() {
  auto center = viewlayer::getCenterController();
  if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(center)) return nav;
  return center ? center->navigationController() : nullptr;
}

// Without a navigation controller the screen is dropped quietly; the player gets no message.
void pushOnCentre(std::shared_ptr<ui::ViewController> screen) {
  if (auto nav = centreNavigation()) nav->push(std::move(screen), true);
}

// Wraps the screen in a navigation controller of its own, so it can push further screens without
// touching the centre's stack. Without a centre controller nothing is shown.
void presentInNavigation(std::shared_ptr<ui::ViewController> screen) {
  auto center = viewlayer::getCenterController();
  if (!center) return;
  auto nav = std::make_shared<ui::NavigationController>(std::move(screen));
  nav->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  center->present(nav, true);
}
}  // namespace

// The name in `what` goes to the log only; the player sees one general text whichever screen is
// absent. It must not be null, because a std::string is built from it.
void MainMenuView::notAvailable(const char* what) {
  engine::Loggers::warning(std::string("main menu: no ") + what + " screen in this client");
  engine::UIMessageDisplayer::shared().showPopupWithTitle(
      engine::clean("MENU.NOT_AVAILABLE"), "", engine::MessageAction{engine::clean("MENU.OK"), false, {}}, false);
}

void MainMenuView::openCashier() { openCashierIfProfileComplete(); }

// The factory is tested before it is called, as calling an empty std::function throws. What it
// returns is used at once to set the background, so it has to return a screen.
void MainMenuView::openRakeback() {
  auto& make = MainMenuActions::shared().makeRakeback;
  if (!make) return notAvailable("rakeback");
  auto screen = make();
  screen->view()->setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  pushOnCentre(std::move(screen));
}

void MainMenuView::openTransactionHistory() {
  auto& make = MainMenuActions::shared().makeTransactionHistory;
  if (!make) return notAvailable("transaction history");
  pushOnCentre(make());
}

// Unlike its neighbours this calls an action that opens the flow by itself, so nothing is pushed
// or presented here.
void MainMenuView::openHandHistory() {
  auto& open = MainMenuActions::shared().openHandHistory;
  if (!open) return notAvailable("hand history");
  // The rakeback flag also picks the flow.
  open(engine::SkinFeatures::shared().rakeback ? HandHistoryFlow::quickReplay : HandHistoryFlow::legacyPopup);
}

// Covers the lobby with a separate full-screen stack, where the rakeback and transaction screens
// join the centre's own.
void MainMenuView::openShop() {
  auto& make = MainMenuActions::shared().makeShop;
  if (!make) return notAvailable("shop");
  presentInNavigation(make());
}

void MainMenuView::openSelfExclusion() {
  auto& make = MainMenuActions::shared().makeSelfExclusion;
  if (!make) return notAvailable("self-exclusion");
  presentInNavigation(make());
}

// An empty factory is told to the player, while an absent centre controller ends the command
// quietly. Both are checked before make(), so no screen is built that could not be shown.
void MainMenuView::openSliderShortcuts() {
  auto& make = MainMenuActions::shared().makeSliderShortcuts;
  if (!make) return notAvailable("slider shortcuts");
  auto center = viewlayer::getCenterController();
  if (!center) return;
  auto screen = make();
  screen->view()->setBackgroundColor(design::Colors::primaryBackgroundColor());
  screen->setModalPresentationStyle(ui::ModalPresentationStyle::pageSheet);
  screen->setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  center->present(screen, true);
}

// Asks for the new password twice. The order of the two fields matters: applyResetPassword() reads
// them by position, the password first and its repetition second.
void MainMenuView::showResetPassword() {
  auto alert = QelAlertView::create(engine::clean("LABEL.RESETPASSWORD"), "", std::nullopt,
                                    engine::clean("BUTTON.CANCEL"), nullptr);
  alert->addTextfield([](LoginTextField& f) {
    f.setPlaceholder(engine::clean("LABEL.NEWPASSWORD"));
    f.setPlaceholderColor(ui::Color::white());
    f.setTintColor(ui::Color::white());
    f.setTextColor(ui::Color::white());
    f.setSecureTextEntry(true);
  });
  alert->addTextfield([](LoginTextField& f) {
    f.setPlaceholder(engine::clean("PLACEHOLDER.CONFIRMPASSWORD"));
    f.setPlaceholderColor(ui::Color::white());
    f.setTintColor(ui::Color::white());
    f.setSecureTextEntry(true);
  });
  alert->addCancelButton();
  std::weak_ptr<MainMenuView> weak = weakSelf<MainMenuView>();
  // The alert keeps its button's action, so a strong pointer to the alert in that action would be
  // a cycle. If the menu or the alert is gone at the press, nothing is sent.
  std::weak_ptr<QelAlertView> weakAlert = alert;
  alert->addButton(
      [](viewlayer::BetButton& b) {
        // Takes the seventh colour of the skin's set, so the set must hold at least seven.
        b.setTitle(engine::clean("TEXT.APPLY"), design::Colors::skinColorSet()[6]);
        b.setOn(true);
      },
      [weak, weakAlert] {
        auto self = weak.lock();
        auto shown = weakAlert.lock();
        if (self && shown) self->applyResetPassword(shown);
      });
  alertManager.showAlertView(alert, viewlayer::mainWindow());
}

// Sends the password only when both entries are the same and not empty. A field that is absent
// reads as empty. Two empty fields do match, which is why emptiness is tested separately; "abc"
// against "abd" fails on the comparison.
void MainMenuView::applyResetPassword(const std::shared_ptr<QelAlertView>& alert) {
  const auto& fields = alert->textfields();
  const std::string first = fields.size() > 0 ? fields[0]->text() : std::string();
  const std::string second = fields.size() > 1 ? fields[1]->text() : std::string();
  if (first.empty() || first != second) {
    // A fresh, empty alert: the player types both again.
    showResetPassword();
    return;
  }
  // Kept in the keychain only, never in the preferences.
  foundation::Keychain::shared().setPassword(kTempPasswordService, kTempPasswordAccount, first);
  // Comes after the keychain write, so the new password is already stored when the room's answer
  // arrives.
  engine::Socket::shared().resetPasswordTo(first);
}

// Closes the menu first if it is open, then presents an empty report with no reason chosen. The
// menu is closed even when there is no centre controller to present on.
void MainMenuView::openIssueReport() {
  if (isShowing()) PopInView::hide(true);
  playMenuSound();
  auto center = viewlayer::getCenterController();
  if (!center) return;
  std::weak_ptr<MainMenuView> weak = weakSelf<MainMenuView>();
  // The message callback needs the report, but is made before the report exists. This shared slot
  // is captured empty and filled right after construction. It holds a weak pointer because the
  // report's model keeps the callback, and a strong one would make the report own itself.
  auto holder = std::make_shared<std::weak_ptr<ui::ViewController>>();
  auto report = std::make_shared<FeedbackReportView>(
      "", std::nullopt, [weak, holder](const std::string& title, const std::string& message) {
        if (auto self = weak.lock()) self->showReportMessage(title, message, *holder);
      });
  *holder = report;
  report->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  center->present(report, true);
}

// The report stays up behind the popup until the player presses OK, which dismisses it.
void MainMenuView::showReportMessage(const std::string& title, const std::string& message,
                                     std::weak_ptr<ui::ViewController> report) {
  engine::UIMessageDisplayer::shared().showPopupWithTitle(title, message,
                                                          engine::MessageAction{engine::clean("MENU.OK"), false,
                                                                                [report] {
                                                                                  // The player may have closed the report before
                                                                                  // pressing OK; then there is nothing left to
                                                                                  // dismiss.
                                                                                  if (auto r = report.lock())
                                                                                    r->dismiss(true);
                                                                                }},
                                                          false, std::nullopt);
}

void MainMenuView::logout() {
  if (isShowing()) PopInView::hide(true);
  playMenuSound();
  // With no question set, this step is skipped without a notice, unlike the commands that call
  // notAvailable().
  if (auto& confirm = MainMenuActions::shared().confirmLogout) confirm();
  // Whichever button the player takes: a logout from the menu forgets the stored credentials.
  foundation::Preferences::standard().set(kRemoveCredentialsKey, true);
}

}  // namespace app

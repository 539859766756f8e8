#pragma once
// The shared popups as the client's screens fill them, for the gallery's launcher panel and the
// tour's picture: the adjusting popup (a tournament's details), the question popup (show the
// cards, with a countdown), the drop-down list (a payment method), the loader and the sliding
// message.

#include <functional>
#include <memory>
#include <string>

#include "ui/AdjustingReusablePopupView.h"
#include "ui/QuestionViewPopup.h"
#include "ui/TableViewPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace app {

// Identifiers of the launcher buttons.
inline constexpr const char* kGalleryAdjustingPopup = "gallery.popups.adjusting";
inline constexpr const char* kGalleryQuestionPopup = "gallery.popups.question";
inline constexpr const char* kGalleryListPopup = "gallery.popups.list";
inline constexpr const char* kGalleryLoader = "gallery.popups.loader";
inline constexpr const char* kGallerySlidingMessage = "gallery.popups.sliding";

// Each is shown at once; its entrance runs on the run loop's clock.
std::shared_ptr<AdjustingReusablePopupView> showSampleAdjustingPopup(const std::shared_ptr<ui::View>& host);
// Counting down from `seconds` (0: no countdown); an answer comes back through `answered`.
std::shared_ptr<QuestionViewPopup> showSampleQuestion(const std::shared_ptr<ui::View>& host, int seconds,
                                                      std::function<void(int)> answered = {});
// Payment methods under `anchor` (window coordinates).
std::shared_ptr<TableViewPopup> showSampleList(const std::shared_ptr<ui::Window>& window, foundation::Rect anchor,
                                               TableViewPopup::TapCompletion picked = {});

// Rows of buttons that open each of them over `window`; the buttons come from `makeButton`.
std::shared_ptr<ui::View> makePopupsLauncher(
    const std::shared_ptr<ui::Window>& window,
    const std::function<std::shared_ptr<ui::Button>(const std::string&)>& makeButton);

}  // namespace app

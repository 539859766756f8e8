#pragma once
// The issue report screen: a title bar with a close button, the place in the client (an action
// sheet of the eight places), the description with its counter, the optional screenshot from
// the disk, Cancel and Send, and a progress layer over the form while the screenshot is
// compressed and the report is on its way. What it decides is FeedbackReportModel's.

#include <memory>
#include <optional>
#include <string>

#include "menu/FeedbackReportModel.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/TextView.h"
#include "ui/BaseController.h"

namespace app {

class FeedbackReportView : public BaseController, public ui::TextViewDelegate {
 public:
  FeedbackReportView(std::string text, std::optional<std::string> reason,
                     FeedbackReportModel::ShowMessage onShowMessage);

  const std::shared_ptr<FeedbackReportModel>& model() const { return model_; }

  std::shared_ptr<ZarvoButton> closeButton = ui::View::make<ZarvoButton>();
  std::shared_ptr<LabelText> titleLabel = ui::View::make<LabelText>();
  std::shared_ptr<ZarvoButton> reasonButton = ui::View::make<ZarvoButton>();
  std::shared_ptr<ui::TextView> textEditor = ui::View::make<ui::TextView>();
  std::shared_ptr<LabelText> counterLabel = ui::View::make<LabelText>();
  std::shared_ptr<ui::ImageView> imageView = ui::View::make<ui::ImageView>();
  std::shared_ptr<LabelText> noImageLabel = ui::View::make<LabelText>();
  std::shared_ptr<ZarvoButton> uploadButton = ui::View::make<ZarvoButton>();
  std::shared_ptr<ZarvoButton> cancelButton = ui::View::make<ZarvoButton>();
  std::shared_ptr<ZarvoButton> sendButton = ui::View::make<ZarvoButton>();
  std::shared_ptr<ui::View> progressLayer = ui::View::make<ui::View>();
  std::shared_ptr<LabelText> progressLabel = ui::View::make<LabelText>();
  std::shared_ptr<ui::ActivityIndicatorView> progressIndicator =
      ui::View::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::large);

  // The action sheet of the places.
  void presentReasons();
  void presentImagePicker();
  void close();

  void setupView() override;
  void viewDidAppear(bool animated) override;
  void didChange(ui::TextView& textView) override;

 private:
  void render();
  std::shared_ptr<FeedbackReportModel> model_;
};

}  // namespace app

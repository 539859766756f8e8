#pragma once
// One document row of the verification page: a title, the document's picture and a pick
// button. The chosen picture is shown in the row and handed to the model's callback as JPEG;
// the row knows nothing of document types or the room. While the page uploads, the picture
// dims and a spinner turns.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ObservableClass.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/ImageView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

struct VerificationUploadAssedViewModel {
  std::function<void(const std::vector<std::uint8_t>& jpeg)> onUpload;
  std::string titleText;
  std::string selectText;
  std::string finishedText;  // not shown
};

class VerificationUploadAssetView : public BaseView, public engine::ObservableClass {
 public:
  static constexpr double kJpegQuality = 0.9;

  explicit VerificationUploadAssetView(Passkey key) : BaseView(key, ui::Rect{}) {}
  std::string typeName() const override { return "VerificationUploadAssetView"; }
  ui::Size intrinsicContentSize() const override { return {180, 140}; }

  std::shared_ptr<ui::ImageView> documentImageView;
  std::shared_ptr<ZarvoButton> uploadPhotoButton;
  std::shared_ptr<LabelText> titleLabel;
  std::shared_ptr<VerificationUploadAssedViewModel> model;
  std::shared_ptr<ui::ActivityIndicatorView> activityIndicator;

  void setupView() override;
  // The pick button: the desktop's picture chooser.
  void showGallery();
  // A chosen picture: shown, encoded and handed on; one that cannot be encoded changes nothing.
  void didPick(const ui::ImagePtr& image);
  void uploadStatusUpdateWithNotification(const engine::Notification& note);

  // The chooser the row opens (the process's one unless a test gives another).
  ui::FilePicker* picker = nullptr;
};

}  // namespace app

#include "account/verification/VerificationUploadAssetView.h"

#include "ui/CallToActionButton.h"
#include "ui/ImagePicker.h"
#include "ui/platform/Design.h"
#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/ImageEncoding.h"

namespace app {

void VerificationUploadAssetView::setupView() {
  documentImageView = ui::View::make<ui::ImageView>();
  auto placeholder = ui::Image::named(engine::SkinImages::named("document"));
  documentImageView->setImage(placeholder ? placeholder->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate)
                                          : nullptr);
  documentImageView->setTintColor(design::Colors::primaryBackgroundColor());
  documentImageView->setContentMode(ui::ContentMode::scaleAspectFit);
  addSubview(documentImageView);

  activityIndicator = ui::View::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::large);
  activityIndicator->setColor(ui::Color::white());
  documentImageView->addSubview(activityIndicator);

  uploadPhotoButton = ui::View::make<ZarvoButton>();
  uploadPhotoButton->setAccessibilityIdentifier("verification.pick");
  styleAsCallToAction(*uploadPhotoButton);
  uploadPhotoButton->setContentEdgeInsets({4, 8, 4, 8});
  uploadPhotoButton->title(engine::clean("BUTTON.PICKPHOTO")).color(ui::Color::white());
  uploadPhotoButton->addTarget(weakSelf<VerificationUploadAssetView>(), &VerificationUploadAssetView::showGallery,
                               ui::ControlEvent::touchUpInside);
  addSubview(uploadPhotoButton);

  titleLabel = ui::View::make<LabelText>(engine::clean("LABEL.GOVERNMENTIDUPLOAD"));
  titleLabel->setFont(customFont(13));
  titleLabel->setTextColor(design::Colors::primaryText());
  addSubview(titleLabel);

  titleLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(12);
    make.left.equalToSuperview().offset(20);
    make.right.lessThanOrEqualToSuperview().offset(-20);
    make.height.equalTo(24);
  });
  documentImageView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(20);
    make.top.equalTo(titleLabel->bottomAnchor()).offset(10);
    make.width.equalTo(100);
    make.height.equalTo(80);
  });
  activityIndicator->makeConstraints([](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.width.height.equalTo(40);
  });
  uploadPhotoButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(documentImageView->rightAnchor()).offset(20);
    make.centerY.equalTo(documentImageView->centerYAnchor());
    make.height.equalTo(50);
  });

  auto weak = weakSelf<VerificationUploadAssetView>();
  addListener(engine::NotificationNames::uploadStatusUpdated, [weak](const engine::Notification& n) {
    if (auto self = weak.lock()) self->uploadStatusUpdateWithNotification(n);
  });
}

void VerificationUploadAssetView::showGallery() {
  pickPicture(
      window(),
      [weak = weakSelf<VerificationUploadAssetView>()](const PickedPicture& picked) {
        auto self = weak.lock();
        if (!self) return;
        if (picked.refusal)
          engine::UIMessageDisplayer::shared().showPopupWithTitle(engine::clean("TEXT.ERROR"), *picked.refusal,
                                                                  engine::MessageAction{"OK", false, {}}, false);
        if (picked.image) self->didPick(picked.image);
      },
      picker ? *picker : ui::FilePicker::shared());
}

void VerificationUploadAssetView::didPick(const ui::ImagePtr& image) {
  if (!image) return;
  auto jpeg = ui::jpegRepresentation(*image, kJpegQuality);
  if (!jpeg) return;
  documentImageView->setImage(image);
  // One picture per row: the row cannot pick again.
  uploadPhotoButton->setHidden(true);
  if (model && model->onUpload) model->onUpload(*jpeg);
}

void VerificationUploadAssetView::uploadStatusUpdateWithNotification(const engine::Notification& note) {
  const bool* uploading = note.objectAs<bool>();
  if (!uploading) return;
  if (*uploading) {
    activityIndicator->startAnimating();
    documentImageView->setAlpha(0.5);
  } else {
    activityIndicator->stopAnimating();
    documentImageView->setAlpha(1.0);
  }
}

}  // namespace app

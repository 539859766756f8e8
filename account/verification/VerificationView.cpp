#include "account/verification/VerificationView.h"

#include "account/verification/VerificationMobileView.h"
#include "account/verification/VerificationUploadAssetView.h"
#include "ui/CallToActionButton.h"
#include "ui/platform/Design.h"
#include "platform/design/Colors.h"
#include "platform/engine/AccountVerification.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/ViewController.h"

namespace app {

VerificationView::~VerificationView() { engine::debugPrintPretty("Deinit."); }

void VerificationView::setupView() {
  setBackgroundColor(ui::Color::clear());
  scrollView = ui::View::make<ui::ScrollView>();
  scrollView->setBackgroundColor(ui::Color::clear());
  scrollView->setContentInset({18, 0, 40, 0});
  addSubview(scrollView);
  scrollView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(2); });

  stackView = ui::View::make<ui::StackView>();
  stackView->setAxis(layout::Axis::vertical);
  stackView->setSpacing(0);
  stackView->setAlignment(ui::StackAlignment::fill);
  stackView->setDistribution(ui::StackDistribution::equalSpacing);
  scrollView->addSubview(stackView);
  handleOrientationChange();

  const auto& settings = engine::VerificationSettings::shared();
  if (settings.documentVerification) addDocumentSection();
  if (settings.mobileVerification) addMobileSection();

  auto weak = weakSelf<VerificationView>();
  addListener(engine::NotificationNames::uploadSucceeded, [weak](const engine::Notification&) {
    if (auto self = weak.lock()) self->sucessfulUpload();
  });
}

void VerificationView::handleOrientationChange() {
  stackView->setAxis(layout::Axis::vertical);
  auto* scroll = scrollView.get();
  stackView->remakeConstraints([scroll](layout::ConstraintMaker& make) {
    make.top.left.equalTo(scroll);
    make.width.equalTo(scroll->widthAnchor());
  });
}

void VerificationView::layoutSubviews() {
  BaseView::layoutSubviews();
  // Vertical scrolling only: the column is as wide as the page.
  scrollView->setContentSize({scrollView->bounds().width(), stackView->frame().height()});
}

void VerificationView::addTitleRow(const std::string& text) {
  auto row = ui::View::make<ui::View>();
  auto label = ui::View::make<LabelText>(text);
  label->setFont(customBoldFont(15));
  label->setTextColor(design::Colors::primaryText());
  row->addSubview(label);
  label->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.equalToSuperview().inset(4);
    make.left.right.equalToSuperview().inset(20);
  });
  row->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(28); });
  stackView->addArrangedSubview(row);
}

void VerificationView::addTextRow(const std::string& text) {
  auto row = ui::View::make<ui::View>();
  auto label = ui::View::make<LabelText>(text);
  label->setFont(customFont(13));
  label->setTextColor(design::Colors::secondaryText());
  row->addSubview(label);
  label->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.equalToSuperview().inset(4);
    make.left.right.equalToSuperview().inset(20);
  });
  row->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(36); });
  stackView->addArrangedSubview(row);
}

void VerificationView::addDocumentSection() {
  const auto& user = engine::SessionManager::shared().currentUser();
  if (!user) return;
  addTitleRow(engine::clean("VERIFICATION.DOCUMENTS"));
  const int state = engine::documentVerificationState(*user);
  if (state == 1) return addTextRow(engine::clean("VERIFICATION.PENDING"));
  if (state == 2) return addTextRow(engine::clean("LABEL.GOVERNMENTIDVERIFIED"));
  if (state != 0) return addTextRow(engine::clean("VERIFICATION.UNKNOWN"));

  const auto& documents = engine::VerificationSettings::shared().requiredDocuments;
  requiredDocs = static_cast<int>(documents.size());
  if (requiredDocs == 0) return;
  auto weak = weakSelf<VerificationView>();
  for (const auto& item : documents) {
    auto row = ui::View::make<VerificationUploadAssetView>();
    row->setAccessibilityIdentifier("verification.document." + std::to_string(item.type));
    row->model = std::make_shared<VerificationUploadAssedViewModel>();
    row->model->titleText = item.title;
    row->model->selectText = item.selectText;
    row->model->onUpload = [weak, type = item.type](const std::vector<std::uint8_t>& jpeg) {
      if (auto self = weak.lock()) self->picked(type, jpeg);
    };
    row->titleLabel->setText(item.title);
    row->uploadPhotoButton->title(item.selectText).color(ui::Color::white());
    stackView->addArrangedSubview(row);
  }

  auto buttonRow = ui::View::make<ui::View>();
  uploadButton = ui::View::make<ZarvoButton>();
  uploadButton->setAccessibilityIdentifier("verification.upload");
  styleAsCallToAction(*uploadButton);
  uploadButton->title(engine::clean("BUTTON.UPLOAD")).color(ui::Color::white());
  uploadButton->addTarget(weak, &VerificationView::uploadTapped, ui::ControlEvent::touchUpInside);
  buttonRow->addSubview(uploadButton);
  uploadButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.width.equalTo(100);
    make.height.equalTo(44);
  });
  buttonRow->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(64); });
  stackView->addArrangedSubview(buttonRow);
}

void VerificationView::addMobileSection() {
  const auto& user = engine::SessionManager::shared().currentUser();
  if (!user) return;
  addTitleRow(engine::clean("VERIFICATION.MOBILE"));
  if (engine::phoneVerificationState(*user) >= 2) return addTextRow(engine::clean("TEXT.PHONEVERIFIED"));
  auto form = ui::View::make<VerificationMobileView>();
  form->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(96); });
  stackView->addArrangedSubview(form);
}

void VerificationView::picked(int type, const std::vector<std::uint8_t>& jpeg) {
  uploadingDocQueue[type] = jpeg;
  if (uploadButton) setCallToActionEnabled(*uploadButton, static_cast<int>(uploadingDocQueue.size()) == requiredDocs);
  uploadingCount = static_cast<int>(uploadingDocQueue.size());
}

void VerificationView::showError(const std::string& message) {
  engine::UIMessageDisplayer::shared().showPopupWithTitle(engine::clean("TEXT.ERROR"), message,
                                                          engine::MessageAction{"OK", false, {}}, false);
}

void VerificationView::uploadTapped() {
  if (static_cast<int>(uploadingDocQueue.size()) != requiredDocs)
    return showError(engine::clean("VERIFICATION.MISSING"));
  if (isUploadingDocuments) return showError(engine::clean("VERIFICATION.UPLOADING"));
  isUploadingDocuments = true;
  engine::postNotification(engine::NotificationNames::uploadStatusUpdated, true);
  // The page holds itself until the uploads are out, so closing the cashier meanwhile still
  // sends them.
  runloop::RunLoop::main().asyncAfter(
      kUploadDelay, [self = sharedSelf<VerificationView>()] { uploadDocuments(self->uploadingDocQueue); });
}

void VerificationView::uploadDocuments(const std::map<int, std::vector<std::uint8_t>>& documents) {
  for (const auto& [type, jpeg] : documents) engine::uploadDocument(jpeg, type);
}

void VerificationView::sucessfulUpload() {
  if (uploadingCount >= 2) {
    --uploadingCount;
    return;
  }
  isUploadingDocuments = false;
  engine::postNotification(engine::NotificationNames::uploadStatusUpdated, false);
  engine::UIMessageDisplayer::shared().showPopupWithTitle(
      engine::clean("LABEL.SUCCESS"), engine::clean("VERIFICATION.UPLOADED"),
      engine::MessageAction{"OK", false,
                            [] {
                              if (auto top = viewlayer::topMostController(viewlayer::mainController()))
                                top->dismiss(true);
                            }},
      false);
}

}  // namespace app

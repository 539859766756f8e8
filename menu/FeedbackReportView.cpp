/*
 * Builds the issue report form and keeps it in step with a FeedbackReportModel, which holds every
 * value the player can change. Input goes one way: the editor, the reason sheet, the image picker
 * and the send button each call the model and leave the other controls alone. The model answers
 * through onChange, and render() then redraws the whole form from the model's current values.
 * setupView() has to connect onChange before its own first render(), so that no later change is
 * missed. Handlers hold weak pointers, so neither a button nor the model keeps a closed screen
 * alive.
 */
#include "menu/FeedbackReportView.h"

#include "platform/engine/Localisation.h"
#include "platform/engine/SkinImages.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"
#include "ui/CallToActionButton.h"
#include "ui/ImagePicker.h"
#include "ui/PrimaryButtonStyle.h"
#include "ui/platform/Design.h"

namespace app {

namespace {
using State = FeedbackReportModel::ReportingState;
}  // namespace

// The text, the reason and the message callback are moved straight into the model; the view keeps
// no copy, so there is one place to read them from. The callback is how the model reaches the
// player outside this form, as the view itself shows no result message.
FeedbackReportView::FeedbackReportView(std::string text, std::optional<std::string> reason,
                                       FeedbackReportModel::ShowMessage onShowMessage)
    : model_(std::make_shared<FeedbackReportModel>(std::move(text), std::move(reason), std::move(onShowMessage))) {
  setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
}

// Runs in a fixed order: style the controls, add them to their parents, constrain them, then
// connect the actions and draw. The constraints name superviews and sibling anchors, so a view has
// to be in the tree before its makeConstraints call.
void FeedbackReportView::setupView() {
  auto& root = *view();
  root.setAccessibilityIdentifier("report");
  root.setBackgroundColor(design::Colors::primaryBackgroundColor());
  auto& content = *containerView();

  closeButton->setImage(ui::Image::named("icons/chevron_down"));
  closeButton->setAccessibilityIdentifier("report.close");
  titleLabel->font(appBody()).color(design::Colors::primaryText());
  titleLabel->setText(engine::clean("REPORT.TITLE"));
  reasonButton->setTitleFont(appCaption());
  reasonButton->setTitleColor(design::Colors::primaryText());
  reasonButton->setImage(ui::Image::named("icons/chevron_down"));
  reasonButton->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
  reasonButton->setAccessibilityIdentifier("report.reason");
  textEditor->setBackgroundColor(design::Colors::secondaryText());
  textEditor->setTextColor(ui::Color::white());
  textEditor->setFont(appBody());
  textEditor->setCornerRadius(12);
  textEditor->setClipsToBounds(true);
  textEditor->setBorder(1, ui::Color::gray().withAlpha(0.7));
  textEditor->setTextContainerInset({8, 8, 8, 8});
  textEditor->setAccessibilityIdentifier("report.text");
  textEditor->setText(model_->text());
  // The delegate is what routes typing to didChange(), and so to the model. It is handed over as a
  // weak pointer because the editor belongs to this view.
  textEditor->delegate = weakSelf<ui::TextViewDelegate>();
  counterLabel->font(appCaption()).color(design::Colors::primaryText());
  counterLabel->setAccessibilityIdentifier("report.counter");
  imageView->setContentMode(ui::ContentMode::scaleAspectFill);
  imageView->setClipsToBounds(true);
  imageView->setCornerRadius(12);
  imageView->setBackgroundColor(ui::Color::gray());
  imageView->setAccessibilityIdentifier("report.image");
  noImageLabel->setNumberOfLines(0);
  noImageLabel->setTextAlignment(ui::TextAlignment::center);
  noImageLabel->font(appBody()).color(ui::Color::white());
  noImageLabel->setText(engine::clean("REPORT.NO_IMAGE") + "\n" + engine::clean("REPORT.OPTIONAL"));
  uploadButton->setTitle(engine::clean("REPORT.UPLOAD"), ui::Color::white());
  setCallToActionBackground(*uploadButton, ctaImage(ButtonImageType::accented));
  uploadButton->setAccessibilityIdentifier("report.upload");
  cancelButton->setTitle(engine::clean("BUTTON.CANCEL"), ui::Color::white());
  setCallToActionBackground(*cancelButton, ctaImage(ButtonImageType::side));
  cancelButton->setAccessibilityIdentifier("report.cancel");
  sendButton->setTitle(engine::clean("REPORT.SEND"), ui::Color::white());
  setCallToActionBackground(*sendButton, ui::Image::named(engine::SkinImages::ctaMain()));
  sendButton->setAccessibilityIdentifier("report.send");

  // The progress layer is left out of this list on purpose: it goes on the root view further down,
  // to cover the container with all of these in it.
  for (const auto& v :
       std::vector<std::shared_ptr<ui::View>>{closeButton, titleLabel, reasonButton, textEditor, counterLabel,
                                              imageView, uploadButton, cancelButton, sendButton})
    content.addSubview(v);
  // Lives inside the image view, so the note is centred in the picture's frame and clipped to its
  // rounded corners.
  imageView->addSubview(noImageLabel);
  closeButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(18);
    make.left.equalToSuperview().offset(16);
    make.width.height.equalTo(24);
  });
  titleLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerY.equalTo(closeButton->centerYAnchor());
    make.left.equalTo(closeButton->rightAnchor()).offset(12);
    make.right.equalToSuperview().offset(-16);
  });
  // From here the form hangs as a chain, each row placed from the one above. The close button ends
  // at 18 + 24 = 42, this row runs from 62 to 92, the editor from 100 to 300, and the counter
  // starts at 304. Changing one height or offset moves everything below it.
  reasonButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(closeButton->bottomAnchor()).offset(20);
    make.left.equalToSuperview().offset(16);
    make.right.equalToSuperview().offset(-16);
    make.height.equalTo(30);
  });
  textEditor->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(reasonButton->bottomAnchor()).offset(8);
    make.left.equalToSuperview().offset(16);
    make.right.equalToSuperview().offset(-16);
    make.height.equalTo(200);
  });
  counterLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(textEditor->bottomAnchor()).offset(4);
    make.right.equalTo(textEditor->rightAnchor());
  });
  imageView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(counterLabel->bottomAnchor()).offset(12);
    make.left.equalToSuperview().offset(16);
    make.width.height.equalTo(100);
  });
  noImageLabel->makeConstraints([](layout::ConstraintMaker& make) { make.center.equalToSuperview(); });
  // Centred on the picture's height and starting 16 + 100 + 12 = 128 from the left edge, so it
  // moves with the picture.
  uploadButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerY.equalTo(imageView->centerYAnchor());
    make.left.equalTo(imageView->rightAnchor()).offset(12);
    make.width.equalTo(160);
    make.height.equalTo(PrimaryButtonStyle::kHeight);
  });
  // The two bottom buttons are tied to the container's bottom edge, not to the chain above, so on
  // a short container they come closer to the screenshot row. Negative offsets point inwards from
  // the right and bottom edges.
  cancelButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(16);
    make.bottom.equalToSuperview().offset(-16);
    make.width.equalTo(140);
    make.height.equalTo(PrimaryButtonStyle::kHeight);
  });
  // Has no width of its own: it fills what the cancel button leaves. In a container 390 wide it
  // starts at 16 + 140 + 8 = 164 and ends at 374, which makes it 210 wide.
  sendButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(cancelButton->rightAnchor()).offset(8);
    make.right.equalToSuperview().offset(-16);
    make.centerY.equalTo(cancelButton->centerYAnchor());
    make.height.equalTo(PrimaryButtonStyle::kHeight);
  });

  // Over the form while a report is under way, so nothing can be pressed twice.
  progressLayer->setBackgroundColor(ui::Color::black().withAlpha(0.55));
  progressLayer->setAccessibilityIdentifier("report.progress");
  progressLabel->font(customBoldFont(17)).color(ui::Color::white());
  progressLabel->setBackgroundColor(ui::Color::black().withAlpha(0.7));
  progressLabel->setCornerRadius(8);
  progressLabel->setClipsToBounds(true);
  progressLabel->setTextAlignment(ui::TextAlignment::center);
  progressIndicator->setColor(ui::Color::white());
  progressLayer->addSubview(progressLabel);
  progressLayer->addSubview(progressIndicator);
  // Added to the root after the container is filled, and pinned to all four edges, so it lies over
  // the close button as well as the form.
  root.addSubview(progressLayer);
  progressLayer->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  // With a height of 40 and its centre 20 above the middle, the label's lower edge falls exactly
  // on the middle of the layer; the indicator then begins 12 below that.
  progressLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.centerY.equalToSuperview().offset(-20);
    make.width.equalTo(260);
    make.height.equalTo(40);
  });
  progressIndicator->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.top.equalTo(progressLabel->bottomAnchor()).offset(12);
  });

  // The buttons belong to this view and keep their actions, so a strong pointer in an action would
  // form a cycle and the screen would never be freed.
  std::weak_ptr<FeedbackReportView> weak = weakSelf<FeedbackReportView>();
  // Turns a member function without arguments into a button action: it locks the view for the
  // length of the call and does nothing once the view is gone.
  auto on = [weak](void (FeedbackReportView::*method)()) {
    return [weak, method](ui::Control&) {
      if (auto self = weak.lock()) ((*self).*method)();
    };
  };
  closeButton->addAction(ui::ControlEvent::touchUpInside, on(&FeedbackReportView::close));
  cancelButton->addAction(ui::ControlEvent::touchUpInside, on(&FeedbackReportView::close));
  reasonButton->addAction(ui::ControlEvent::touchUpInside, on(&FeedbackReportView::presentReasons));
  uploadButton->addAction(ui::ControlEvent::touchUpInside, on(&FeedbackReportView::presentImagePicker));
  sendButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->model_->submit();
  });
  // The model can outlive the view, since model() hands out shared ownership; a change that
  // arrives after that finds no view and is ignored.
  model_->onChange = [weak] {
    if (auto self = weak.lock()) self->render();
  };
  // onChange reports later changes only, so the starting values need one draw of their own.
  render();
}

// Passes on each appearance, not just the first; telling the first one apart is left to the model.
void FeedbackReportView::viewDidAppear(bool animated) {
  BaseController::viewDidAppear(animated);
  model_->onAppear();
}

// Redraws everything from the model and keeps no state between calls, so it can be called at any
// time after setupView() and as often as needed.
void FeedbackReportView::render() {
  const auto& m = *model_;
  reasonButton->setTitle(m.reason() ? *m.reason() : engine::clean("REPORT.REASON_EXPLANATION"));
  // Written only when the two differ. While the player types they already match, and setting the
  // text again on each keystroke could disturb the cursor.
  if (textEditor->text() != m.text()) textEditor->setText(m.text());
  // Counts characters as the player sees them, not bytes: a text of two letters and one emoji
  // reads 3/500.
  counterLabel->setText(std::to_string(characterCount(m.text())) + "/" +
                        std::to_string(FeedbackReportModel::kTextLimit));
  imageView->setImage(m.selectedImage());
  noImageLabel->setHidden(m.selectedImage() != nullptr);
  // Asked again on each redraw, so the button follows the text, the picture and the report's state
  // without rules of its own here.
  const bool can = m.canSubmit();
  sendButton->setEnabled(can);
  sendButton->setAlpha(can ? 1.0 : 0.4);
  // Only the two middle states cover the form; pending and done both leave it open.
  const bool busy = m.state() == State::scalingImage || m.state() == State::reporting;
  progressLayer->setHidden(!busy);
  // Any state but scalingImage gets the submitting text. In pending and done that does no harm,
  // because the layer is hidden then.
  progressLabel->setText(engine::clean(m.state() == State::scalingImage ? "REPORT.COMPRESSING" : "REPORT.SUBMITTING"));
  if (busy)
    progressIndicator->startAnimating();
  else
    progressIndicator->stopAnimating();
}

// Runs when the player edits the text. The comparison afterwards works on its own, whether or not
// the model reported a change: with 501 characters typed the model keeps 500, the two differ, and
// the editor is set back to those 500.
void FeedbackReportView::didChange(ui::TextView& textView) {
  model_->setText(textView.text());
  // The model cuts a text over the limit; the editor shows what it kept.
  if (textView.text() != model_->text()) textView.setText(model_->text());
}

void FeedbackReportView::presentReasons() {
  auto sheet = ui::AlertController::make(std::string(), engine::clean("REPORT.REASON_PROMPT"),
                                         ui::AlertControllerStyle::actionSheet);
  // The choices touch only the model, so they hold that and not the view. Cancel has no handler
  // and leaves the reason as it was.
  std::weak_ptr<FeedbackReportModel> weak = model_;
  for (const auto& reason : FeedbackReportModel::reasons())
    sheet->addAction(
        ui::AlertAction::make(reason, ui::AlertActionStyle::defaultStyle, [weak, reason](ui::AlertAction&) {
          if (auto m = weak.lock()) m->setReason(reason);
        }));
  sheet->addAction(ui::AlertAction::make(engine::clean("BUTTON.CANCEL"), ui::AlertActionStyle::cancel));
  present(sheet, true);
}

void FeedbackReportView::presentImagePicker() {
  std::weak_ptr<FeedbackReportModel> weak = model_;
  ImagePickerView picker;
  // A cancelled pick drops the picture chosen before, as a new choice of none.
  picker.onImagePicked = [weak](ui::ImagePtr image) {
    // A null picture is a valid value here: render() then brings back the note that no image is
    // chosen.
    if (auto m = weak.lock()) m->setSelectedImage(std::move(image));
  };
  picker.present(view()->window());
}

// Shared by the close button and Cancel. It only takes the screen down and changes nothing in the
// model.
void FeedbackReportView::close() { dismiss(true); }

}  // namespace app

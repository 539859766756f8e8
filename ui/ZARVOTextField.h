#pragma once
// The labelled form field: the view layer's text field with a small description line under
// it, a red error line in the same place with a red frame on the field while in error, and a
// copy of the placeholder kept visible at the field's right end once something is typed.
// Every change of the text is reported through onTextChange. Owners that set the text in code
// call textDidChange() with textField() afterwards, so the copy and the callback follow.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

class ZARVOTextField : public BaseView {
 public:
  explicit ZARVOTextField(Passkey key) : BaseView(key, ui::Rect{}) {}
  std::string typeName() const override { return "ZARVOTextField"; }

  static constexpr double kFieldCornerRadius = 10;
  static constexpr double kLineGap = 1;  // between the field and the line under it
  static constexpr double kErrorBorderWidth = 0.95;
  static constexpr double kPlaceholderInset = 8;
  static constexpr double kDescriptionFontSize = 10;
  static constexpr double kPlaceholderFontSize = 12;
  static constexpr double kErrorFontSize = 11;

  const std::shared_ptr<LoginTextField>& textField() const { return textField_; }
  const std::shared_ptr<LabelText>& descriptionLabel() const { return descriptionLabel_; }
  const std::shared_ptr<LabelText>& fakePlaceholderLabel() const { return fakePlaceholderLabel_; }
  const std::shared_ptr<LabelText>& errorMessageLabel() const { return errorMessageLabel_; }

  std::function<void(const std::string&)> onTextChange;

  bool isError() const { return isError_; }
  // The red frame on the field: on with true, off with false.
  void setIsError(bool error);
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  // Copied into the error line; none empties it.
  void setErrorMessage(std::optional<std::string> message);

  void setupView() override;
  void textDidChange(ui::TextField& sender);

 protected:
  std::string describeState() const override { return isError_ ? "error" : ""; }

 private:
  std::shared_ptr<LoginTextField> textField_;
  std::shared_ptr<LabelText> descriptionLabel_;
  std::shared_ptr<LabelText> fakePlaceholderLabel_;
  std::shared_ptr<LabelText> errorMessageLabel_;
  bool isError_ = false;
  std::optional<std::string> errorMessage_;
};

}  // namespace app

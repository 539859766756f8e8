#pragma once
// The cashier's verification page: a scrolling column with the identity-document section and
// the mobile-number section, each where the skin asks for it. The user picks one picture per
// required document and sends them all with one button; the page counts the room's
// confirmations and says when the last has come. The sections show the user's states as they
// were when the page was built.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ObservableClass.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class VerificationView : public BaseView, public engine::ObservableClass {
 public:
  // The uploads start this long after the button, once the rows show the uploading state.
  static constexpr double kUploadDelay = 0.5;

  explicit VerificationView(Passkey key) : BaseView(key, ui::Rect{}) {}
  ~VerificationView() override;
  std::string typeName() const override { return "VerificationView"; }

  std::shared_ptr<ui::StackView> stackView;
  std::shared_ptr<ui::ScrollView> scrollView;
  std::shared_ptr<ZarvoButton> uploadButton;
  int requiredDocs = 0;
  bool isUploadingDocuments = false;
  int uploadingCount = 0;
  std::map<int, std::vector<std::uint8_t>> uploadingDocQueue;

  void setupView() override;
  void handleOrientationChange() override;
  void layoutSubviews() override;

  // A picked document of a type: replaces an earlier pick of that type.
  void picked(int type, const std::vector<std::uint8_t>& jpeg);
  void uploadTapped();
  void sucessfulUpload();
  static void uploadDocuments(const std::map<int, std::vector<std::uint8_t>>& documents);

 private:
  void addTitleRow(const std::string& text);
  void addTextRow(const std::string& text);
  void addDocumentSection();
  void addMobileSection();
  void showError(const std::string& message);
};

}  // namespace app

#pragma once
// What the issue report screen holds and decides: the place, the description (at most 500
// characters as the player counts them), the screenshot, where the report stands, when it may
// be sent, the screenshot's compression to at most 2,097,152 bytes of JPEG, the request and
// the answer. The screen (FeedbackReportView) draws it; tests drive it directly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/IssueReporting.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Cancellable.h"
#include "platform/ui/Image.h"

namespace app {

// Characters as the player sees them (one emoji is one), for UTF-8 text.
std::size_t characterCount(const std::string& text);
// The first `count` such characters.
std::string characterPrefix(const std::string& text, std::size_t count);

// A screenshot brought under the size limit, or why it could not be.
struct CompressedImage {
  enum class Failure { none, encodingFailed, tooLarge };
  std::optional<std::vector<std::uint8_t>> data;
  Failure failure = Failure::none;
  int encodings = 0;
};

// Encodes the picture at a quality (0 to 1) and a scale of its pixels (up to 1).
using JpegEncoder = std::function<std::optional<std::vector<std::uint8_t>>(double quality, double scale)>;

// Quality 1.0, then 0.9 down to 0.1 at full size; then smaller sizes at falling quality. The
// first encoding within the limit is the result. When none is, or the encoder fails, there is
// no data: a screenshot over the limit is never sent.
CompressedImage compressImage(const JpegEncoder& encode, std::size_t limit);
CompressedImage compressImage(const ui::Image& image, std::size_t limit);

class FeedbackReportModel : public std::enable_shared_from_this<FeedbackReportModel> {
 public:
  enum class ReportingState { pending, scalingImage, reporting, done };

  static constexpr std::size_t kTextLimit = 500;
  static constexpr std::size_t kMinimumText = 5;  // more than this many characters without an image
  static constexpr std::size_t kImageLimit = 2'097'152;
  static constexpr double kRefusalDelay = 1.0;
  static const std::vector<std::string>& reasons();

  using ShowMessage = std::function<void(const std::string& title, const std::string& message)>;
  FeedbackReportModel(std::string text, std::optional<std::string> reason, ShowMessage onShowMessage);
  ~FeedbackReportModel();

  const std::string& text() const { return text_; }
  // Longer text is cut to its first 500 characters.
  void setText(std::string text);
  const std::optional<std::string>& reason() const { return reason_; }
  void setReason(std::optional<std::string> reason);
  const ui::ImagePtr& selectedImage() const { return selectedImage_; }
  void setSelectedImage(ui::ImagePtr image);
  ReportingState state() const { return state_; }

  bool canSubmit() const;
  // Sends on the next turn of the main queue (so the progress shows first): compresses the
  // screenshot, then asks the engine. Nothing while a report is under way or it may not send.
  void submit();
  // The first appearance: a refused account hears so a second later.
  void onAppear();
  // The engine's answer (or the refusal notice): ends the report and tells the player.
  void answerReceived(engine::BugReportingStatus status);

  // Runs when anything shown changes.
  std::function<void()> onChange;
  // Brings the screenshot under the limit (tests put in an encoder of their own).
  std::function<CompressedImage(const ui::Image& image)> compress = [](const ui::Image& image) {
    return compressImage(image, kImageLimit);
  };

 private:
  void setState(ReportingState state);
  void changed();
  void send();

  std::string text_;
  std::optional<std::string> reason_;
  ui::ImagePtr selectedImage_;
  ReportingState state_ = ReportingState::pending;
  bool didLoad_ = false;
  ShowMessage onShowMessage_;
  foundation::NotificationCenter::Token answerToken_;
};

}  // namespace app

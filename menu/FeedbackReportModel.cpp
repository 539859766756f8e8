/*
 * Holds a feedback report (text, reason and optional screenshot), decides when it may be sent, and
 * follows it until the answer arrives. submit sets a busy state and defers send to a later turn of
 * the main loop; send squeezes the picture under the size limit and passes the report to the
 * engine. The answer comes back as a notification, which ends the busy state and shows a message.
 * Every change of state or input goes through onChange. The model must be owned by a shared_ptr,
 * or the deferred send finds nothing to lock.
 */
#include "menu/FeedbackReportModel.h"

#include <pango/pango.h>

#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/UserStanding.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/ImageEncoding.h"

namespace app {

namespace {
// Byte offsets where the player's characters start, and the end.
std::vector<std::size_t> characterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  if (text.empty()) return starts;
  const char* valid_end = nullptr;
  // In broken UTF-8 only the valid part before the first bad byte is examined, since the GLib and
  // Pango calls below need valid text.
  const std::size_t length = g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &valid_end)
                                 ? text.size()
                                 : valid_end - text.data();
  const glong chars = g_utf8_strlen(text.data(), static_cast<gssize>(length));
  // Pango wants one entry more than there are code points, for the position after the last; the
  // loop below does not read it.
  std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
  pango_get_log_attrs(text.data(), static_cast<int>(length), -1, pango_language_get_default(), attrs.data(),
                      static_cast<int>(attrs.size()));
  const char* p = text.data();
  for (glong i = 0; i < chars; ++i) {
    // A character begins where a cursor may stand, so combining marks do not count separately: "e"
    // with a combining accent (3 bytes) followed by "x" gives starts 0 and 3, which is two
    // characters.
    if (attrs[static_cast<std::size_t>(i)].is_cursor_position)
      starts.push_back(static_cast<std::size_t>(p - text.data()));
    p = g_utf8_next_char(p);
  }
  return starts;
}
}  // namespace

std::size_t characterCount(const std::string& text) { return characterStarts(text).size(); }

std::string characterPrefix(const std::string& text, std::size_t count) {
  auto starts = characterStarts(text);
  if (starts.size() <= count) return text;
  // starts[count] is the first byte to drop, so the cut never splits a character. For "añb" and a
  // count of 2 the starts are 0, 1 and 3, and the first 3 bytes, "añ", remain.
  return text.substr(0, starts[count]);
}

CompressedImage compressImage(const JpegEncoder& encode, std::size_t limit) {
  CompressedImage result;
  // True means stop, not success: a failed encoding also ends the search, with failure set and
  // data empty. Callers must therefore look at data.
  auto attempt = [&](double quality, double scale) -> bool {
    ++result.encodings;
    auto data = encode(quality, scale);
    if (!data) {
      result.failure = CompressedImage::Failure::encodingFailed;
      return true;
    }
    // A result of exactly the limit is accepted.
    if (data->size() <= limit) {
      result.data = std::move(data);
      return true;
    }
    return false;
  };
  // Full size first, from the best quality down; the last steps keep a readable quality and
  // shrink the picture instead.
  double q = 1.0;
  if (attempt(q, 1.0)) return result;
  for (;;) {
    q -= 0.1;
    // Rounding leaves the ninth reduced value just above 0.1, so it is still tried. That makes 10
    // attempts at full size; with the 8 scaled ones below, at most 18 encodings.
    if (q < 0.1) break;
    if (attempt(q, 1.0)) return result;
  }
  for (double scale : {0.75, 0.5, 0.35, 0.25})
    for (double quality : {0.7, 0.4})
      if (attempt(quality, scale)) return result;
  result.failure = CompressedImage::Failure::tooLarge;
  return result;
}

CompressedImage compressImage(const ui::Image& image, std::size_t limit) {
  return compressImage([&image](double quality, double scale) { return ui::jpegRepresentation(image, quality, scale); },
                       limit);
}

const std::vector<std::string>& FeedbackReportModel::reasons() {
  static const std::vector<std::string> kReasons{"Login",      "Lobby",   "Game Rules", "Cash Game Table",
                                                 "Tournament", "Cashier", "Menu",       "Other"};
  return kReasons;
}

FeedbackReportModel::FeedbackReportModel(std::string text, std::optional<std::string> reason, ShowMessage onShowMessage)
    : text_(std::move(text)), reason_(std::move(reason)), onShowMessage_(std::move(onShowMessage)) {
  // Registered under this, the same key the destructor uses to remove it.
  answerToken_ = foundation::NotificationCenter::defaultCenter().addObserver(
      this, engine::kBugReportResponseNotification, [this](const foundation::Notification& n) {
        // The pointer form of any_cast yields null for another payload type instead of throwing,
        // so such a notification is ignored.
        if (const auto* status = std::any_cast<engine::BugReportingStatus>(&n.object)) answerReceived(*status);
      });
}

// The callback holds a bare this, so an answer arriving after destruction would otherwise call
// into a dead object.
FeedbackReportModel::~FeedbackReportModel() { foundation::NotificationCenter::defaultCenter().removeObserver(this); }

void FeedbackReportModel::changed() {
  if (onChange) onChange();
}

void FeedbackReportModel::setState(ReportingState state) {
  state_ = state;
  changed();
}

void FeedbackReportModel::setText(std::string text) {
  // Text that is too long is cut at a whole character, not refused, so a long paste keeps its
  // beginning.
  if (characterCount(text) > kTextLimit) text = characterPrefix(text, kTextLimit);
  text_ = std::move(text);
  changed();
}

void FeedbackReportModel::setReason(std::optional<std::string> reason) {
  reason_ = std::move(reason);
  changed();
}

void FeedbackReportModel::setSelectedImage(ui::ImagePtr image) {
  selectedImage_ = std::move(image);
  changed();
}

bool FeedbackReportModel::canSubmit() const {
  // A reason is always needed. A screenshot can stand in for the text; without one the text must
  // have strictly more than kMinimumText characters.
  return reason_.has_value() && (selectedImage_ != nullptr || characterCount(text_) > kMinimumText);
}

void FeedbackReportModel::submit() {
  // A second press while a report is under way does nothing. Once the state is done, another
  // report can be submitted.
  if (!canSubmit() || state_ == ReportingState::scalingImage || state_ == ReportingState::reporting) return;
  setState(selectedImage_ ? ReportingState::scalingImage : ReportingState::reporting);
  // The progress layer is drawn before the compression holds the main thread.
  runloop::RunLoop::main().async([weak = weak_from_this()] {
    // If the model has gone before this turn of the loop, nothing is sent.
    if (auto self = weak.lock()) self->send();
  });
}

void FeedbackReportModel::send() {
  std::optional<std::vector<std::uint8_t>> image;
  if (auto picture = selectedImage_) {
    CompressedImage compressed = compress(*picture);
    if (!compressed.data) {
      // Nothing goes out: a report without the screenshot the player attached would be sent
      // under false pretences, and one over the limit is refused by the room.
      foundation::logWarning(
          "report", "screenshot not sent: {} after {} encodings",
          compressed.failure == CompressedImage::Failure::tooLarge ? "over the limit" : "encoding failed",
          compressed.encodings);
      // The state changes before the message, so a view following onChange can leave its busy look
      // first. Text, reason and picture are kept for another try.
      setState(ReportingState::done);
      if (onShowMessage_)
        onShowMessage_(engine::clean("REPORT.IMAGE_TOO_LARGE.TITLE"), engine::clean("REPORT.IMAGE_TOO_LARGE.TEXT"));
      return;
    }
    image = std::move(compressed.data);
  }
  // After compression this moves on from scalingImage. Without a picture the state is already
  // reporting, and onChange simply runs again.
  setState(ReportingState::reporting);
  // Nothing here waits for the result; the state stays at reporting until the response
  // notification reaches answerReceived.
  engine::sendIssueReport(text_, reason_.value_or(std::string()), image);
}

void FeedbackReportModel::onAppear() {
  if (didLoad_) return;
  // Set before the user is looked up, so a first appearance without a user is not made up for by a
  // later one.
  didLoad_ = true;
  const auto& user = engine::SessionManager::shared().currentUser();
  if (!user) return;
  const auto status = engine::bugReportingStatusOf(*user);
  if (status == engine::BugReportingStatus::allowed) return;
  // Posted even when the screen has gone by then; nobody hears it.
  runloop::RunLoop::main().asyncAfter(kRefusalDelay, [status] {
    // Takes the same path as an answer from the room and so ends in answerReceived. Only the
    // status is captured, which is why the post does not depend on the model still being there.
    foundation::NotificationCenter::defaultCenter().post(engine::kBugReportResponseNotification, status);
  });
}

void FeedbackReportModel::answerReceived(engine::BugReportingStatus status) {
  // Comes before the check for a message handler, so the busy state ends even when there is nobody
  // to show the message.
  setState(ReportingState::done);
  if (!onShowMessage_) return;
  switch (status) {
    case engine::BugReportingStatus::allowed:
      onShowMessage_(engine::clean("REPORT.SUCCESS.TITLE"), engine::clean("REPORT.SUCCESS.TEXT"));
      break;
    case engine::BugReportingStatus::failed:
      onShowMessage_(engine::clean("REPORT.FAILED.TITLE"), engine::clean("REPORT.FAILED.TEXT"));
      break;
    // Any status other than allowed or failed is shown as blocked.
    default:
      onShowMessage_(engine::clean("REPORT.BLOCKED.TITLE"), engine::clean("REPORT.BLOCKED.TEXT"));
      break;
  }
}

}  // namespace app

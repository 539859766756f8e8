/*
 * Checks the verification page, its document rows and its SMS form by feeding them user states and
 * room answers and reading back the rows, the sent requests and the popups. Picked pictures are
 * queued by document type. A tap on the upload button announces the upload through a notification,
 * and after a delay one request per document goes out. Each confirmation lowers a counter, and the
 * last one ends the upload. Nothing answers by itself: a test takes a recorded request from the
 * transport and sends a reply or a failure for it. States and skin settings have to be in place
 * before a page is made.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/verification/VerificationMobileView.h"
#include "account/verification/VerificationUploadAssetView.h"
#include "account/verification/VerificationView.h"
#include "platform/engine/AccountStanding.h"
#include "platform/engine/AccountVerification.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "platform/ui/testing/ScriptedFilePicker.h"
#include "ui/testing/RecordingTransport.h"
#include "ui/testing/WindowPixels.h"

namespace app {
namespace {

using foundation::Json;
namespace p = engine::protocol;

// The page against a signed-in user whose two states the test chooses, the socket on a
// transport that records what is sent, and the engine's popups collected.
class VerificationViewTest : public runloop::testing::VirtualTimeTest {
 protected:
  // The members below are initialised before this body runs, so the transport already exists when
  // the socket receives it. The starting user has both states at 0, which the page shows as
  // unverified.
  VerificationViewTest() {
    engine::Skin::shared().resetToDefault();
    engine::Socket::shared().setTransport(transport);
    engine::UIMessageDisplayer::shared().display = [this](const engine::EngineMessage& m) { popups.push_back(m); };
    signIn(0, 0);
  }
  // The popup callback captures this fixture, so it is removed before the members it writes to are
  // destroyed.
  ~VerificationViewTest() override {
    engine::UIMessageDisplayer::shared().display = nullptr;
    engine::Socket::shared().resetForTesting();
    engine::SessionManager::shared().resetForTesting();
    engine::Skin::shared().resetToDefault();
  }

  // Applies a login payload straight to the session without sending a request. The states are
  // plain numbers, so a test can pass one the page has no text for, and a later call replaces the
  // earlier user.
  void signIn(int documents, int phone) {
    namespace f = engine::protocol::field;
    engine::SessionManager::shared().applyLogin(Json{{f::kUser,
                                                      {{f::kId, 7},
                                                       {f::kUserName, "player"},
                                                       {f::kVerificationStatus, documents},
                                                       {f::kPhoneVerificationStatus, phone}}},
                                                     {f::kToken, "t"}});
  }

  // Builds the page from the current user and settings and lays it out in the window. Call it
  // after signIn() and after changing the skin.
  std::shared_ptr<VerificationView> page() {
    auto v = ui::View::make<VerificationView>();
    v->setFrame({0, 0, 900, 600});
    window->addSubview(v);
    window->layoutPass();
    return v;
  }

  // The texts of the page's rows, top to bottom: a label's text, or the row's kind.
  static std::vector<std::string> rows(const VerificationView& v) {
    std::vector<std::string> out;
    // The two special rows are recognised by their type first. Of the others, a row whose first
    // subview is a label gives its text, and whatever is left is reported as "button".
    for (const auto& row : v.stackView->arrangedSubviews()) {
      if (std::dynamic_pointer_cast<VerificationUploadAssetView>(row)) {
        out.push_back("document");
      } else if (std::dynamic_pointer_cast<VerificationMobileView>(row)) {
        out.push_back("sms form");
      } else if (!row->subviews().empty() && std::dynamic_pointer_cast<LabelText>(row->subviews()[0])) {
        out.push_back(std::dynamic_pointer_cast<LabelText>(row->subviews()[0])->text());
      } else {
        out.push_back("button");
      }
    }
    return out;
  }

  std::vector<engine::RoomRequest> sent(const std::string& name) const { return transport->sentNamed(name); }
  // Delivers a successful reply to one recorded request, as if the room had sent it, and runs the
  // work this sets off. Without a payload the reply carries an empty object.
  void answer(const engine::RoomRequest& request, Json payload = Json::object()) {
    transport->onEvent(engine::RoomEvent::reply(request, std::move(payload)));
    runUntilIdle();
  }

  // Shared with the socket, which sends through it, while the tests read the recorded requests
  // from it and push events back.
  std::shared_ptr<app::testing::RecordingTransport> transport = std::make_shared<app::testing::RecordingTransport>();
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{1000, 700});
  // Filled by the callback set in the constructor. Tests clear it before a step whose popups they
  // want to count.
  std::vector<engine::EngineMessage> popups;
};

TEST_F(VerificationViewTest, TheSectionsFollowTheSkinAndTheUsersStates) {
  using engine::clean;
  const std::string docs = clean("VERIFICATION.DOCUMENTS"), mobile = clean("VERIFICATION.MOBILE");
  // One user and skin setup, with the rows expected from top to bottom.
  struct Case {
    const char* what;
    int documents, phone;
    bool documentSwitch, mobileSwitch, noDocumentsRequired;
    std::vector<std::string> rows;
  };
  // Document state 0 gives upload rows, 1 pending, 2 verified and 7 the unknown text. Phone states
  // 0 and 1 give the form, 2 and 3 the verified text. A section switched off loses its title as
  // well.
  const std::vector<Case> cases{
      {"unverified", 0, 0, true, true, false, {docs, "document", "document", "button", mobile, "sms form"}},
      {"phone state 1 is not verified",
       0,
       1,
       true,
       true,
       false,
       {docs, "document", "document", "button", mobile, "sms form"}},
      {"no documents required", 0, 0, true, true, true, {docs, mobile, "sms form"}},
      {"pending", 1, 2, true, true, false, {docs, clean("VERIFICATION.PENDING"), mobile, clean("TEXT.PHONEVERIFIED")}},
      {"verified",
       2,
       3,
       true,
       true,
       false,
       {docs, clean("LABEL.GOVERNMENTIDVERIFIED"), mobile, clean("TEXT.PHONEVERIFIED")}},
      {"a state the page does not know",
       7,
       0,
       true,
       true,
       false,
       {docs, clean("VERIFICATION.UNKNOWN"), mobile, "sms form"}},
      {"documents only", 2, 0, true, false, false, {docs, clean("LABEL.GOVERNMENTIDVERIFIED")}},
      {"mobile only", 0, 2, false, true, false, {mobile, clean("TEXT.PHONEVERIFIED")}},
      {"neither", 0, 0, false, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& settings = engine::VerificationSettings::shared();
    // The settings are shared, so each case starts from the defaults; otherwise the list emptied
    // for one case would stay empty for the next.
    settings.resetToDefault();
    settings.documentVerification = c.documentSwitch;
    settings.mobileVerification = c.mobileSwitch;
    // With no required documents the rows and the upload button go, but the section's title stays.
    if (c.noDocumentsRequired) settings.requiredDocuments.clear();
    signIn(c.documents, c.phone);
    auto v = page();
    EXPECT_EQ(rows(*v), c.rows);
    // Takes the page out again, so that the next case does not stack a second one in the same
    // window.
    v->removeFromSuperview();
  }
  // Ends the session, so the page made next finds no user.
  engine::SessionManager::shared().resetForTesting();
  EXPECT_TRUE(rows(*page()).empty()) << "without a user not even the titles show";
}

TEST_F(VerificationViewTest, TheRowsCarryTheSkinsTextsAndTypes) {
  // The types 4 and 9 match no row position, so a queue that used the row's index as its key would
  // be noticed.
  engine::VerificationSettings::shared().requiredDocuments = {{"Passport", "Choose passport", "", 4},
                                                              {"Utility bill", "Choose bill", "", 9}};
  auto v = page();
  // Index 0 is the section title and 1 the passport row, so 2 is the utility bill.
  auto row = std::dynamic_pointer_cast<VerificationUploadAssetView>(v->stackView->arrangedSubviews()[2]);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->titleLabel->text(), "Utility bill");
  EXPECT_EQ(row->uploadPhotoButton->title(ui::ControlState::normal).value_or(""), "Choose bill");
  EXPECT_EQ(v->requiredDocs, 2);
  // Goes in at the row and comes out in the page's queue, which checks the wiring between the two.
  row->didPick(ui::Image::solid({40, 30}, ui::Color::white()));
  ASSERT_EQ(v->uploadingDocQueue.count(9), 1u) << "queued under the row's type";
}

// Picking, the upload button's state, the popups and the count of confirmations, in order.
TEST_F(VerificationViewTest, AllPickedDocumentsGoOutTogetherAndTheLastConfirmationEndsTheUpload) {
  auto v = page();
  ASSERT_TRUE(v->uploadButton);
  EXPECT_TRUE(v->uploadButton->isEnabled()) << "before any pick";
  // Before the first pick the button is on, and a tap explains what is missing where a disabled
  // button would say nothing.
  v->uploadTapped();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].text, engine::clean("VERIFICATION.MISSING"));

  // All three start with the same JPEG bytes and differ in the fourth, so the uploads can be told
  // apart later.
  const std::vector<std::uint8_t> a1{0xFF, 0xD8, 0xFF, 1}, a2{0xFF, 0xD8, 0xFF, 2}, b{0xFF, 0xD8, 0xFF, 3};
  v->picked(1, a1);
  EXPECT_FALSE(v->uploadButton->isEnabled()) << "one of two";
  // A second pick of type 1 replaces the first: the queue stays at one entry, and the button stays
  // off until type 2 arrives.
  v->picked(1, a2);
  EXPECT_FALSE(v->uploadButton->isEnabled()) << "the same type again";
  EXPECT_EQ(v->uploadingDocQueue.size(), 1u);
  v->picked(2, b);
  EXPECT_TRUE(v->uploadButton->isEnabled());
  EXPECT_EQ(v->uploadingCount, 2);

  std::vector<bool> statuses;
  // Records the upload flag as the rows would receive it: true once at the start, false once at
  // the end.
  engine::ObservableClass observer;
  observer.addListener<bool>(engine::NotificationNames::uploadStatusUpdated,
                             std::function<void(const bool&)>([&](const bool& on) { statuses.push_back(on); }));
  popups.clear();
  ui::testing::EventGenerator gen(*window);
  EXPECT_TRUE(gen.click(*v->uploadButton));
  EXPECT_EQ(statuses, std::vector<bool>{true});
  EXPECT_TRUE(sent(p::kUploadDocument).empty()) << "the uploads wait for the rows to dim";
  // A tap during the upload only brings up a popup. The two requests counted below show that it
  // starts no second round.
  v->uploadTapped();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].text, engine::clean("VERIFICATION.UPLOADING"));

  advance(VerificationView::kUploadDelay);
  runUntilIdle();
  auto uploads = sent(p::kUploadDocument);
  ASSERT_EQ(uploads.size(), 2u) << "one request a document, the latest pick of each type";
  // Sorted by type, so the test does not depend on the order in which the documents go out.
  std::map<int, std::string> byType;
  for (const auto& u : uploads) byType[u.payload["type"].get<int>()] = u.payload["data"].get<std::string>();
  auto encode = [](const std::vector<std::uint8_t>& bytes) {
    // GLib allocates this string, so it is copied and then released with g_free.
    gchar* e = g_base64_encode(bytes.data(), bytes.size());
    std::string s(e);
    g_free(e);
    return s;
  };
  EXPECT_EQ(byType[1], encode(a2));
  EXPECT_EQ(byType[2], encode(b));

  // The counter goes from 2 to 1 here and no second notification is posted. The success popup and
  // the false flag come only with the answer to the other request.
  answer(uploads[0]);
  EXPECT_TRUE(v->isUploadingDocuments) << "the first confirmation only counts down";
  EXPECT_EQ(v->uploadingCount, 1);
  EXPECT_EQ(statuses.size(), 1u);
  popups.clear();
  answer(uploads[1]);
  EXPECT_FALSE(v->isUploadingDocuments);
  EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].title, engine::clean("LABEL.SUCCESS"));
  EXPECT_EQ(popups[0].text, engine::clean("VERIFICATION.UPLOADED"));
}

// While documents are missing the upload button looks off, not only is: it is drawn dimmer than
// when it can be pressed, and looks as before once every document is chosen.
TEST_F(VerificationViewTest, TheUploadButtonLooksOffWhileItCannotBePressed) {
  auto v = page();
  ASSERT_TRUE(v->uploadButton);
  // The button's area in window coordinates, worked out anew at each use because the snapshots
  // cover the whole window.
  auto area = [&] { return v->uploadButton->convertRectTo(v->uploadButton->bounds(), nullptr); };
  // Taken before the first pick, while the button is still on; both later snapshots are measured
  // against it.
  const testing::WindowPixels before(*window);
  const std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 1};
  v->picked(1, jpeg);
  ASSERT_FALSE(v->uploadButton->isEnabled());
  const testing::WindowPixels off(*window);
  // The dimmed button may reach at most three quarters of its former brightness, so a barely
  // visible change does not pass.
  EXPECT_LT(off.brightness(area()), before.brightness(area()) * 0.75) << "one of two documents";
  v->picked(2, jpeg);
  ASSERT_TRUE(v->uploadButton->isEnabled());
  const testing::WindowPixels on(*window);
  // Not one pixel may differ, so no trace of the dimming is left once both documents are chosen.
  EXPECT_EQ(on.differencesIn(before, area()), 0) << "both documents";
}

// A refusal is told with the room's reason and the page stays uploading; the uploads still go
// out when the page is closed during the delay.
TEST_F(VerificationViewTest, ARefusedDocumentIsToldAndTheUploadsOutliveThePage) {
  auto v = page();
  v->picked(1, {0xFF, 0xD8, 0xFF, 1});
  v->picked(2, {0xFF, 0xD8, 0xFF, 2});
  v->uploadTapped();
  // A weak pointer lets the test see whether the page was destroyed without keeping it alive.
  std::weak_ptr<VerificationView> gone = v;
  // The window and the test each hold the page, so both let go of it before the delay runs out.
  v->removeFromSuperview();
  v.reset();
  advance(VerificationView::kUploadDelay);
  runUntilIdle();
  // The upload waiting for its delay must not hold the page either, and yet both requests are
  // expected below.
  EXPECT_TRUE(gone.expired());
  auto uploads = sent(p::kUploadDocument);
  ASSERT_EQ(uploads.size(), 2u);
  popups.clear();
  // The refusal arrives after the page is gone and still produces a popup, so showing the room's
  // reason does not depend on the page.
  transport->onEvent(engine::RoomEvent::failure(uploads[0], "bad_payload", "The document is not a JPEG picture."));
  runUntilIdle();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].title, engine::clean("TEXT.ERROR"));
  EXPECT_EQ(popups[0].text, "The document is not a JPEG picture.");
  answer(uploads[1]);  // no page to count it: nothing happens
}

TEST_F(VerificationViewTest, ARowShowsItsOnePictureAndHandsOnJpeg) {
  auto row = ui::View::make<VerificationUploadAssetView>();
  ui::testing::ScriptedFilePicker picker;
  // Replaces the file dialog with a scripted one, so the answer has to be set before the gallery
  // is opened.
  row->picker = &picker;
  std::vector<std::vector<std::uint8_t>> handed;
  row->model = std::make_shared<VerificationUploadAssedViewModel>();
  // Collects what the row hands on, which is encoded JPEG data and not the picture itself.
  row->model->onUpload = [&](const std::vector<std::uint8_t>& jpeg) { handed.push_back(jpeg); };

  picker.answerCancel();
  row->showGallery();
  runUntilIdle();
  EXPECT_TRUE(handed.empty());
  EXPECT_FALSE(row->uploadPhotoButton->isHidden()) << "a cancelled choice leaves the row empty";
  ASSERT_EQ(picker.requests().size(), 1u);
  EXPECT_EQ(picker.requests()[0].kind, ui::FilePickerKind::image);

  auto picture = ui::Image::solid({40, 30}, ui::Color{0.2, 0.4, 0.6, 1});
  row->didPick(picture);
  ASSERT_EQ(handed.size(), 1u);
  ASSERT_GE(handed[0].size(), 3u);
  EXPECT_EQ(handed[0][0], 0xFF);
  EXPECT_EQ(handed[0][1], 0xD8) << "JPEG";
  EXPECT_TRUE(row->uploadPhotoButton->isHidden()) << "no second pick in this row";
  EXPECT_EQ(row->documentImageView->image(), picture);

  // A pick without a picture must neither hand anything on nor fail.
  row->didPick(nullptr);
  EXPECT_EQ(handed.size(), 1u);
  row->model.reset();
  row->didPick(picture);  // without a model the picture shows and goes to no one

  // The row listens for the notification by itself, with no page around it: true starts the
  // indicator and dims the picture to half, false undoes both.
  engine::postNotification(engine::NotificationNames::uploadStatusUpdated, true);
  EXPECT_TRUE(row->activityIndicator->isAnimating());
  EXPECT_DOUBLE_EQ(row->documentImageView->alpha(), 0.5);
  // The same notification with a text where a flag is expected has to be ignored, so the row stays
  // dimmed.
  engine::postNotification(engine::NotificationNames::uploadStatusUpdated, std::string("not a flag"));
  EXPECT_DOUBLE_EQ(row->documentImageView->alpha(), 0.5) << "another payload changes nothing";
  engine::postNotification(engine::NotificationNames::uploadStatusUpdated, false);
  EXPECT_FALSE(row->activityIndicator->isAnimating());
  EXPECT_DOUBLE_EQ(row->documentImageView->alpha(), 1.0);
}

TEST_F(VerificationViewTest, TheSmsFormSendsTheCodeAsTypedAndRefusesAnEmptyOne) {
  auto form = ui::View::make<VerificationMobileView>();
  // With no code entered, a popup asks for one and nothing is sent.
  form->verifyTapped();
  EXPECT_TRUE(sent(p::kVerifySms).empty());
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].text, engine::clean("TITLE.INPUTCODE"));

  // The spaces at both ends and in the middle must arrive unchanged, so the form does not trim or
  // reformat the code.
  form->codeTextLabel->setText(" 12 ab ");
  form->verifyTapped();
  ASSERT_EQ(sent(p::kVerifySms).size(), 1u);
  EXPECT_EQ(sent(p::kVerifySms)[0].payload["code"], " 12 ab ");

  // Asking twice sends two requests; the form does not hold the second one back.
  form->sendCode();
  form->sendCode();
  EXPECT_EQ(sent(p::kSendSmsCode).size(), 2u);

  popups.clear();
  // The popup repeats the room's own wording and not a text of the client.
  transport->onEvent(engine::RoomEvent::failure(sent(p::kVerifySms)[0], "code_invalid", "The code is not valid."));
  runUntilIdle();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].text, "The code is not valid.");
}

}  // namespace
}  // namespace app

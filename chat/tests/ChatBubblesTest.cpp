/*
 * Checks what a chat line does at the table: where its bubble stands and how long, what the mute
 * settings let through, which sound plays and how a sticker animates. The fixture sets up a
 * container with three seats, and advance moves the clock, so the timings are exact steps. Some
 * tests call the bubble functions directly, others go through TableChatMaker with stored
 * preferences. Preferences, played sounds and sticker pictures live in shared objects, so tests
 * set or clear what they depend on before checking it.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "chat/table/ChatShowing.h"
#include "chat/table/MessageBubbles.h"
#include "chat/table/StickerPicture.h"
#include "chat/table/TableChatMaker.h"
#include "chat/tests/support/ChatTableFixture.h"
#include "platform/engine/EmoticonProviderImpl.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/room/TableChat.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/PaintContext.h"

namespace chat {
namespace {

using engine::EmoticonMuteState;
using engine::TableChatMessage;

class ChatBubblesTest : public testing::ChatTableTest {
 protected:
  // The views declared below are already made when this body runs. The seats hang in the felt and
  // not directly in the container, so placing a bubble has to look through a level of nesting.
  ChatBubblesTest() {
    place(container, {0, 0, 800, 600});
    felt->setFrame({0, 0, 800, 600});
    container->addSubview(felt);
    left->setFrame({100, 300, 80, 80});    // centre x 140: the left half
    right->setFrame({600, 300, 80, 80});   // centre x 640
    middle->setFrame({360, 100, 80, 80});  // centre x 400: exactly the middle
    for (auto& seat : {left, right, middle}) felt->addSubview(seat);
    window->layoutIfNeeded();
  }
  // Looks at the container's direct children only, which is where bubbles are added.
  std::vector<std::shared_ptr<MessageBubbleView>> bubbles() const {
    std::vector<std::shared_ptr<MessageBubbleView>> out;
    for (const auto& v : container->subviews())
      if (auto b = std::dynamic_pointer_cast<MessageBubbleView>(v)) out.push_back(b);
    return out;
  }
  std::shared_ptr<ui::View> container = ui::View::make<ui::View>();
  std::shared_ptr<ui::View> felt = ui::View::make<ui::View>();
  std::shared_ptr<ui::View> left = ui::View::make<ui::View>(), right = ui::View::make<ui::View>(),
                            middle = ui::View::make<ui::View>();
};

TEST_F(ChatBubblesTest, ANewerLineReplacesThePlayersBubbleAtOnce) {
  auto first = showMessageBubbleForPlayer(*container, *left, 501, "hi");
  advance(1.0);
  auto second = showMessageBubbleForPlayer(*container, *left, 501, "again");
  ASSERT_TRUE(first && second);
  // The clock has not moved since the second call, so the first bubble went without a fade.
  EXPECT_EQ(first->superview(), nullptr);
  ASSERT_EQ(bubbles().size(), 1u);
  EXPECT_EQ(bubbles()[0], second);
  EXPECT_EQ(second->label->text(), "again");
  EXPECT_EQ(second->tag(), 501 + kBubbleTagBase);
  // Another player's bubble, a second later, stands beside its own seat and does not touch it.
  advance(1.0);
  auto other = showMessageBubbleForPlayer(*container, *right, 504, "yo");
  EXPECT_EQ(bubbles().size(), 2u);
  EXPECT_EQ(second->superview(), container.get());
  // Faded in, kept two seconds, faded out and gone: about 2.6 s from its start.
  advance(kBubbleFade + kBubbleStay + kBubbleFade - 1.0 + 0.05);
  // The second bubble started at 1.0 and ends at 3.6; the other started at 2.0 and ends at 4.6.
  // The clock now stands at 3.65, between the two.
  EXPECT_EQ(second->superview(), nullptr);
  EXPECT_EQ(other->superview(), container.get());
  advance(1.0);
  // Now 4.65, just past the other bubble's end.
  EXPECT_TRUE(bubbles().empty());
}

TEST_F(ChatBubblesTest, TheBubbleGrowsAwayFromTheSeatsSideAndWrapsAt140) {
  struct Case {
    const char* name;
    std::shared_ptr<ui::View> seat;
    bool growsRight;
  };
  const std::string longText(60, 'w');
  const Case cases[] = {
      {"left half", left, true}, {"right half", right, false}, {"the middle counts as right", middle, false}};
  int64_t player = 600;
  for (const auto& c : cases) {
    // Each case uses its own player, 601 to 603, so no bubble replaces an earlier one.
    auto b = showMessageBubbleForPlayer(*container, *c.seat, ++player, longText + " " + longText);
    ASSERT_TRUE(b) << c.name;
    // The felt fills the container from its origin, so a seat's frame in the felt can be compared
    // directly with a bubble's frame in the container.
    const ui::Rect seat = c.seat->frame(), frame = b->frame();
    EXPECT_EQ(frame.maxY(), seat.midY()) << c.name;
    // The edge that touches the seat's centre is the left one when the bubble grows right, and the
    // right one otherwise.
    EXPECT_EQ(c.growsRight ? frame.minX() : frame.maxX(), seat.midX()) << c.name;
    EXPECT_LE(frame.width(), kBubbleMaxTextWidth + 16) << c.name;
    // 16 of the height is padding, so more than 40 means over 24 points of text at font size 12.
    EXPECT_GT(frame.height(), 40) << c.name;  // wrapped onto several lines
  }
  // A seat that is not on this felt gets no bubble.
  auto stray = ui::View::make<ui::View>();
  // The stray view has no parent at all, so the search for the container ends at once.
  EXPECT_EQ(showMessageBubbleForPlayer(*container, *stray, 1, "x"), nullptr);
}

TEST_F(ChatBubblesTest, TheMuteSettingsDecideWhatALineShows) {
  // Id 1 is a GIF sticker, 101 a text bubble, and 77 is in neither group.
  const TableChatMessage text{501, "hi", std::nullopt, "Ana"}, sticker{501, "", 1, "Ana"},
      bubble{501, "Nice hand!", 101, "Ana"}, unknown{501, "?", 77, "Ana"};
  const auto S = EmoticonMuteState::shown, M = EmoticonMuteState::muted, H = EmoticonMuteState::hidden;
  struct Case {
    const char* name;
    TableChatMessage line;
    EmoticonMuteState gif, text;
    bool senderMuted;
    LineShowing showing;  // bubble, sticker, sound
  };
  // Where a kind is let through or stopped by its own setting, the other setting has a different
  // value, so reading the wrong preference would fail the case. Empty braces mean no bubble, no
  // sticker and no sound.
  const Case cases[] = {
      {"a line", text, H, H, false, {true, false, false}},
      {"a line of a muted player", text, S, S, true, {}},
      {"a sticker", sticker, S, H, false, {false, true, true}},
      {"a muted sticker", sticker, M, S, false, {false, true, false}},
      {"a hidden sticker", sticker, H, S, false, {}},
      {"a bubble", bubble, H, S, false, {true, false, true}},
      {"a muted bubble", bubble, S, M, false, {true, false, false}},
      {"a hidden bubble", bubble, S, H, false, {}},
      {"a sticker of a muted player", sticker, S, S, true, {}},
      {"an emoticon the session does not know", unknown, S, S, false, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(showingFor(c.line, c.gif, c.text, c.senderMuted), c.showing) << c.name;
}

TEST_F(ChatBubblesTest, TheTableSeesOnlyWhatTheSettingsLetThrough) {
  TableChatMaker maker;
  auto prefs = engine::EnginePreferences::standard();
  prefs.setEmoticonTextMuteState(EmoticonMuteState::hidden);
  maker.showChatLine(*container, *left, {501, "Nice hand!", 101, "Ana"}, false);
  EXPECT_TRUE(bubbles().empty());
  prefs.setEmoticonGifMuteState(EmoticonMuteState::muted);
  // The text setting is still hidden from the step above, and the sticker must appear in spite of
  // it.
  maker.showChatLine(*container, *right, {504, "", 1, "Bo"}, false);
  ASSERT_EQ(bubbles().size(), 1u);
  EXPECT_FALSE(bubbles()[0]->sticker->isHidden());
  EXPECT_TRUE(engine::SoundManager::shared().played().empty());  // muted: no sound
  prefs.setEmoticonGifMuteState(EmoticonMuteState::shown);
  maker.showChatLine(*container, *right, {504, "", 2, "Bo"}, false);
  EXPECT_EQ(bubbles().size(), 1u);  // Bo's second replaces the first
  // The muted sticker added nothing to the record, so this one entry comes from the second
  // sticker.
  EXPECT_EQ(engine::SoundManager::shared().played().size(), 1u);
}

// What the painter does to a view on screen.
void drawOnce(const ui::View& view) {
  // An image in memory takes the place of the screen, with the side of a sticker at a seat. Its
  // pixels are not looked at; only the effect of the draw call on the view matters.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(surface);
  ui::PaintContext ctx(cr);
  view.draw(ctx, view.bounds());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The name of the file the last sound played ("" for none).
std::string lastSoundFile() {
  const auto& played = engine::SoundManager::shared().played();
  if (played.empty()) return {};
  const std::string& name = played.back().name;
  // A path ending in /sticker_smile.wav gives sticker_smile.wav. Without a slash rfind returns
  // npos, and npos plus one wraps to 0, so the whole name is kept.
  return name.substr(name.rfind('/') + 1);
}

TEST_F(ChatBubblesTest, EveryEmoticonPlaysItsOwnSoundAsTheSettingsAllow) {
  TableChatMaker maker;
  auto prefs = engine::EnginePreferences::standard();
  const auto S = EmoticonMuteState::shown, M = EmoticonMuteState::muted;
  struct Case {
    const char* name;
    TableChatMessage line;
    EmoticonMuteState gif, text;
    std::string sound;  // "" for silence
  };
  // The two stickers and the two text bubbles each expect a different file, so one common sound
  // for a kind would not pass.
  const Case cases[] = {
      {"a sticker", {504, "", 1, "Bo"}, S, S, "sticker_smile.wav"},
      {"another sticker", {504, "", 2, "Bo"}, S, S, "sticker_sad.wav"},
      {"a text bubble", {504, "Nice hand!", 101, "Bo"}, S, S, "bubble_nice_hand.wav"},
      {"another text bubble", {504, "GG", 102, "Bo"}, S, S, "bubble_gg.wav"},
      {"a muted sticker", {504, "", 1, "Bo"}, M, S, ""},
      {"a muted text bubble", {504, "GG", 102, "Bo"}, S, M, ""},
      {"a plain line", {504, "hi", std::nullopt, "Bo"}, S, S, ""},
  };
  for (const auto& c : cases) {
    // Cleared for each case, or a silent case would still see the sound of the one before.
    engine::SoundManager::shared().clearRecord();
    prefs.setEmoticonGifMuteState(c.gif);
    prefs.setEmoticonTextMuteState(c.text);
    maker.showChatLine(*container, *right, c.line, false);
    EXPECT_EQ(lastSoundFile(), c.sound) << c.name;
    // A line that plays must not play twice.
    EXPECT_LE(engine::SoundManager::shared().played().size(), 1u) << c.name;
    if (!c.sound.empty()) {
      // The sound is recorded as a file URL with an absolute path; rfind from position 0 tests for
      // the prefix.
      EXPECT_EQ(engine::SoundManager::shared().played().back().name.rfind("file:///", 0), 0u) << c.name;
    }
  }
  // The user's sounds off: nothing is heard.
  engine::SoundManager::shared().clearRecord();
  engine::SoundManager::shared().muted = true;
  playEmoticonSound(1);
  // The manager is shared, so the switch is set back before the check and later sounds are not
  // silenced.
  engine::SoundManager::shared().muted = false;
  EXPECT_TRUE(engine::SoundManager::shared().played().empty());
}

TEST_F(ChatBubblesTest, ASoundNameIsLookedUpOnlyWhenItIsAPlainName) {
  struct Case {
    std::string name;
    bool plain;
  };
  // The last two entries fix the length limit: 64 characters pass and 65 do not. The others show
  // that small letters, digits, underscore and hyphen are accepted, while an empty name, a slash,
  // a capital or a dot is refused.
  const Case cases[] = {{"sticker_smile", true},     {"bubble-2", true},     {"", false},
                        {"../sticker_smile", false}, {"emoticons/x", false}, {"/etc/passwd", false},
                        {"Sticker", false},          {"x.wav", false},       {std::string(65, 'a'), false},
                        {std::string(64, 'a'), true}};
  for (const auto& c : cases) EXPECT_EQ(isSoundName(c.name), c.plain) << c.name;

  // A list that names a path, or a sound the client does not have: silence, nothing opened.
  using foundation::Json;
  // Each entry fails for its own reason: 1 names a path, 2 has a plain name with no file behind
  // it, and 101 has a number where a string belongs.
  setSession(
      true, true, true,
      Json::array(
          {Json{
               {"id", 1}, {"type", "gif"}, {"text", ""}, {"status", 0}, {"sound", "../sounds/emoticons/sticker_smile"}},
           Json{{"id", 2}, {"type", "gif"}, {"text", ""}, {"status", 0}, {"sound", "no_such_sound"}},
           Json{{"id", 101}, {"type", "text"}, {"text", "Hi"}, {"status", 0}, {"sound", 7}}}));
  engine::SoundManager::shared().clearRecord();
  // 555 is not in the list at all, which must end in the same silence.
  for (int id : {1, 2, 101, 555}) {
    EXPECT_FALSE(emoticonSoundPath(id)) << id;
    playEmoticonSound(id);
  }
  EXPECT_TRUE(engine::SoundManager::shared().played().empty());
}

TEST_F(ChatBubblesTest, EveryEmoticonTheRoomOffersHasASoundOfItsOwn) {
  // The session is given the room's own list, so the ids looked up below are the ones it knows.
  setSession(true, true, true, engine::room::emoticonsJson());
  std::set<std::string> files;
  for (const auto& e : engine::room::roomEmoticons()) {
    auto path = emoticonSoundPath(e.id);
    ASSERT_TRUE(path) << e.id << " " << e.sound;
    files.insert(*path);
  }
  // The set drops repeated paths, so equal sizes mean that no two emoticons share a file.
  EXPECT_EQ(files.size(), engine::room::roomEmoticons().size());
}

TEST_F(ChatBubblesTest, AStickerAtTheSeatPlaysItsFramesWhileItIsOnScreen) {
  auto bubble = showStickerForPlayer(*container, *left, 501, 1);
  ASSERT_TRUE(bubble);
  const auto& picture = bubble->sticker->image();
  ASSERT_TRUE(picture);
  ASSERT_TRUE(picture->isAnimated());
  const std::size_t frames = picture->frames().size();
  // The number of frames comes from the files on disk, so the test sets a lower bound and computes
  // the step from the actual count.
  EXPECT_GE(frames, 4u);
  EXPECT_DOUBLE_EQ(picture->duration(), kStickerLoopSeconds);
  window->layoutIfNeeded();
  advance(kBubbleFade);        // faded in
  drawOnce(*bubble->sticker);  // the painter reaches it: it plays from here
  EXPECT_TRUE(bubble->sticker->isAnimating());
  // Frames follow the clock: one frame's time on, the next frame.
  const double step = kStickerLoopSeconds / static_cast<double>(frames);
  const std::size_t first = bubble->sticker->currentFrame();
  // Two and a half steps land in the middle of a frame, away from the edges where rounding could
  // tip the result. With 4 frames a step is 0.3 s, so 0.75 s moves on by two; the remainder covers
  // a loop that starts again.
  advance(step * 2.5);
  EXPECT_EQ(bubble->sticker->currentFrame(), (first + 2) % frames);
  // Gone from the felt after its time: the animation stops with it.
  advance(kBubbleFade + kBubbleStay + kBubbleFade);
  // A whole lifetime of 2.6 s has been added to the time already spent, so the end is passed
  // whatever the frame count.
  EXPECT_EQ(bubble->superview(), nullptr);
  // The test still holds the bubble, so the sticker can be asked after it has left the screen.
  EXPECT_FALSE(bubble->sticker->isAnimating());
}

TEST_F(ChatBubblesTest, AStickerWithoutFramesIsItsStillPicture) {
  const auto still =
      std::filesystem::path(foundation::Bundle::main().resourcesPath()) / "images/emoticons/emoticon_1.svg";
  // Replaces the shared pictures: 1 has a real file and no frames, 2 points to a file that does
  // not exist, and 9 is left out.
  engine::EmoticonProviderImpl::shared().setForTesting(
      {{1, engine::LocalEmoticon{1, "file://" + still.string(), std::nullopt, {}}},
       {2, engine::LocalEmoticon{2, "file:///no/such/sticker.svg", std::nullopt, {}}}});
  auto picture = stickerPicture(1);
  auto missing = stickerPicture(2);
  auto unknown = stickerPicture(9);
  // The real pictures are loaded back before the first check, because a failing ASSERT leaves the
  // test at once and later tests would find the replaced ones.
  engine::EmoticonProviderImpl::shared().load(foundation::Bundle::main().resourcesPath() + "/images/emoticons");
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->isAnimated());
  // A missing file and an unknown id both give null.
  EXPECT_FALSE(missing);
  EXPECT_FALSE(unknown);
}

}  // namespace
}  // namespace chat

// The avatar circle and the hand-number star the seats and the table screen place.

#include <gtest/gtest.h>

#include "platform/design/Colors.h"
#include "platform/ui/Image.h"
#include "table/seat/CurrentHandView.h"
#include "table/seat/PlayerCircle.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

// Places one view at a time in the test window, changes its inputs and compares the resulting
// colours and frames. Frames are read only after layoutIfNeeded, because until then they need not
// reflect the last change.
class SeatPiecesTest : public testing::ComponentWindowTest {};

TEST_F(SeatPiecesTest, TheAvatarSitsOnTheAccentColourOnlyWhileItHasAPicture) {
  auto circle = place(ui::View::make<PlayerCircle>(), {10, 10, 49, 49});
  circle->setImage(ui::Image::named("avatars/avatar_01"));
  ASSERT_TRUE(circle->imageView->image());
  EXPECT_EQ(circle->imageView->backgroundColor(), design::Colors::accentText());
  circle->setImage(nullptr);
  EXPECT_FALSE(circle->imageView->image());
  EXPECT_EQ(circle->imageView->backgroundColor(), ui::Color::clear());
  circle->setBgImage(ui::Image::named("avatar_ring_gold"));
  EXPECT_EQ(circle->bgImageView->image(), circle->bgImage());
  // The circle is 49 points wide, so an inset of 2 on each side leaves 49 - 2 * 2 = 45 for both
  // pictures.
  window->layoutIfNeeded();
  // Both pictures 2 points inside the circle; the avatar rounded at a fixed radius.
  EXPECT_EQ(circle->imageView->frame(), (ui::Rect{2, 2, 45, 45}));
  EXPECT_EQ(circle->bgImageView->frame(), (ui::Rect{2, 2, 45, 45}));
  EXPECT_EQ(circle->imageView->layer().cornerRadius, PlayerCircle::kAvatarCornerRadius);
}

TEST_F(SeatPiecesTest, TheHandStarStandsOnTheChosenSideOfItsLabel) {
  auto view = place(ui::View::make<CurrentHandView>(), {10, 10, 160, 40});
  view->label->setText("#123456");
  // Both sides run on the same view, so the second pass also shows that updatePosition replaces
  // the left arrangement instead of adding to it.
  for (bool left : {true, false}) {
    view->positionLeft = left;
    view->updatePosition();
    window->layoutIfNeeded();
    ui::Rect star = view->bgView->frame(), label = view->label->frame();
    EXPECT_EQ(star.size.width, star.size.height);
    EXPECT_EQ(star.minY(), 8);
    if (left) {
      // The margin is 4 at both ends: the view is 160 wide, so the far edge lies at 160 - 4 = 156,
      // and the right-hand case mirrors these numbers.
      EXPECT_EQ(star.minX(), 4);
      EXPECT_EQ(label.minX(), star.maxX() + 2);
      EXPECT_EQ(label.maxX(), 156);
    } else {
      EXPECT_EQ(star.maxX(), 156);
      EXPECT_EQ(label.maxX(), star.minX() - 2);
      EXPECT_EQ(label.minX(), 4);
    }
  }
  EXPECT_TRUE(view->label->adjustsFontSizeToFitWidth()) << "a long number shrinks instead of being cut";
  EXPECT_EQ(view->label->numberOfLines(), 0);
}

}  // namespace
}  // namespace app

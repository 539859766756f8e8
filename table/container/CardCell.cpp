#include "table/container/CardCell.h"

#include "platform/layout/ConstraintMaker.h"

#include <cstdio>

#include <fmt/format.h>

#include "platform/ui/Image.h"
#include "ui/platform/Engine.h"

namespace app {

std::string cardBackImageName() {
  return engine::SkinControllerDataSource::previewCardsBackImageViewName().value_or(std::string{});
}

double cardBackAspectRatio() {
  std::string name = cardBackImageName();
  if (name.empty()) return 0;
  auto image = ui::Image::named(name);
  if (!image || image->size().height <= 0) return 0;
  return image->size().width / image->size().height;
}

void CardCell::setupView() {
  addSubview(imageV);
  viewlayer::fillBackground(*imageV);
  disolveOverlayView->setBackgroundColor(ui::Color::black().withAlpha(0.55));
  disolveOverlayView->setCornerRadius(6);
  disolveOverlayView->setAlpha(0);
  disolveOverlayView->setUserInteractionEnabled(false);
  addSubview(disolveOverlayView);
  disolveOverlayView->makeConstraints([&](layout::ConstraintMaker& make) { make.edges.equalTo(imageV); });
}

void CardCell::showImageQuietly(const std::string& name) {
  ui::performWithoutAnimation([&] {
    ui::removeAllAnimations(*imageV);
    imageV->imageNamed(name);
  });
  shownImage_ = name;
}

void CardCell::refresh() {
  if (card) {
    if (animatingFlipCard && *animatingFlipCard == *card) return;
    disolveOverlayView->setAlpha(card->isDissolved || isSelected ? 1 : 0);
    showImageQuietly(card->getCardImage(false));
    return;
  }
  std::string back = cardBackImageName();
  // Without a back in the skin an unknown card shows no picture, not the one shown before.
  showImageQuietly(!back.empty() && ui::Image::named(back) ? back : std::string());
  disolveOverlayView->setAlpha(0);
}

void CardCell::showAnew(std::optional<engine::Card> c) {
  isSelected = false;
  card = std::move(c);
  refresh();
}

void CardCell::flip(const engine::Card& to) {
  std::string face = to.getCardImage(false);
  ui::Rect start = imageV->frame();
  engine::SoundManager::playSound(engine::PokerSound{kFlipSound}, false);
  auto image = imageV;
  ui::animateKeyframes(kFlipDuration, 0, [image, start](const ui::AddKeyframe& add) {
    add(0, 0.5, [&] {
      image->setFrame({start.origin, {start.size.width * kFlipGrowth, start.size.height * kFlipGrowth}});
      image->setAlpha(0.5);
    });
    add(0.5, 0.5, [&] {
      image->setFrame(start);
      image->setAlpha(1);
    });
  });
  auto weak = weakSelf<CardCell>();
  viewlayer::transitionFlipFromLeft(
      *imageV, kFlipDuration,
      [weak, face] {
        if (auto self = weak.lock()) {
          self->imageV->imageNamed(face);
          self->shownImage_ = face;
        }
      },
      [weak](bool) {
        if (auto self = weak.lock()) self->animatingFlipCard.reset();
        std::puts("--- finished flip animation.");
      });
}

std::string CardCell::describeState() const {
  std::string s = card ? card->toString() : "back";
  if (disolveOverlayView->alpha() > 0) s += " dimmed";
  if (animatingFlipCard) s += " flipping";
  return s;
}

}  // namespace app

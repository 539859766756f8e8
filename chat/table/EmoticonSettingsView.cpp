/*
 * Turns the two stored mute preferences into rows of radios, and a tap on a row back into a stored
 * preference. setupView lays out the stack once and calls reload; a tap runs select, which stores
 * the new state and calls reload again. The view keeps no copy of a choice, so what it shows is
 * what storage held at the last reload. A kind the session has switched off gets neither header
 * nor rows.
 */
#include "chat/table/EmoticonSettingsView.h"

#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/viewlayer/LabelText.h"
#include "ui/RadioView.h"

namespace chat {

using engine::EmoticonMuteState;

engine::EmoticonMuteState EmoticonSettingsView::state(Kind kind) {
  auto prefs = engine::EnginePreferences::standard();
  return kind == Kind::gif ? prefs.emoticonGifMuteState() : prefs.emoticonTextMuteState();
}

void EmoticonSettingsView::select(Kind kind, EmoticonMuteState chosen) {
  auto prefs = engine::EnginePreferences::standard();
  // With muted stored, a tap on the muted row stores shown, while a tap on the hidden row stores
  // hidden.
  const EmoticonMuteState next = state(kind) == chosen ? EmoticonMuteState::shown : chosen;
  if (kind == Kind::gif)
    prefs.setEmoticonGifMuteState(next);
  else
    prefs.setEmoticonTextMuteState(next);
  // A radio gets its on mark when it is built, so both rows of the kind are built anew to move the
  // mark.
  reload();
}

void EmoticonSettingsView::setupView() {
  setAccessibilityIdentifier("chat.mute");
  stackView->setAxis(layout::Axis::vertical);
  stackView->setSpacing(0);
  stackView->setDistribution(ui::StackDistribution::fillEqually);
  stackView->setAlignment(ui::StackAlignment::leading);
  addSubview(stackView);
  stackView->makeConstraints([this](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(8);
    make.centerX.equalToSuperview();
    // The stack is centred and as wide as its content asks; these two limits keep at least 12
    // points free on either side.
    make.left.greaterThanOrEqualTo(leftAnchor()).offset(12);
    make.right.lessThanOrEqualTo(rightAnchor()).offset(-12);
    make.height.lessThanOrEqualTo(heightAnchor()).offset(-14);
  });
  reload();
}

void EmoticonSettingsView::reload() {
  // Walks a copy of the list, because the body takes views out of the stack's own.
  for (auto view : std::vector<std::shared_ptr<ui::View>>(stackView->arrangedSubviews())) {
    stackView->removeArrangedSubview(view.get());
    view->removeFromSuperview();
  }
  auto header = [this](const std::string& text) {
    auto row = ui::View::make<ui::View>();
    auto label = ui::View::make<viewlayer::LabelText>(text);
    label->setFont(ui::Font::bold(14));
    label->setTextColor(ui::Color::white());
    auto divider = ui::View::make<ui::View>();
    divider->setBackgroundColor(design::Colors::linesDividers());
    row->addSubview(label);
    row->addSubview(divider);
    stackView->addArrangedSubview(row);
    // The row is tied to the stack's sides, so it has to be in the stack before these constraints
    // are made.
    row->makeConstraints([this](layout::ConstraintMaker& make) {
      make.height.equalTo(kRowHeight);
      make.left.right.equalTo(stackView);
    });
    label->makeConstraints([](layout::ConstraintMaker& make) {
      make.left.equalToSuperview().offset(6);
      make.centerY.equalToSuperview();
    });
    divider->makeConstraints([](layout::ConstraintMaker& make) {
      make.height.equalTo(0.75);
      make.left.equalToSuperview().offset(2);
      make.right.equalToSuperview().offset(-2);
      make.bottom.equalToSuperview();
    });
  };
  auto choices = [this](Kind kind, const char* idPrefix) {
    // Read once so that both rows compare with the same value; when it is shown, neither is on.
    const EmoticonMuteState v = state(kind);
    const struct {
      const char* key;
      const char* id;
      EmoticonMuteState value;
    } rows[] = {{"TEXT.EMOTICON_DONT_SHOW", "hidden", EmoticonMuteState::hidden},
                {"TEXT.EMOTICON_MUTE", "muted", EmoticonMuteState::muted}};
    for (const auto& r : rows) {
      auto radio = ui::View::make<app::RadioView>();
      radio->setAccessibilityIdentifier(std::string(idPrefix) + r.id);
      const EmoticonMuteState value = r.value;
      // The stack holds the radio and the radio holds this callback, so a strong pointer to the
      // view would close a cycle. kind and value are copied because the locals are gone by the
      // time of a tap.
      radio->setViewModel(app::RadioViewViewModel{v == value, false, engine::clean(r.key),
                                                  [weak = weakSelf<EmoticonSettingsView>(), kind, value] {
                                                    if (auto self = weak.lock()) self->select(kind, value);
                                                  }});
      stackView->addArrangedSubview(radio);
      radio->makeConstraints([this](layout::ConstraintMaker& make) {
        make.height.equalTo(kRowHeight);
        make.width.equalTo(stackView);
      });
    }
  };
  const auto& session = engine::SessionManager::shared();
  if (session.gifEmoticonsEnabled()) {
    header(engine::clean("TEXT.EMOTICONS"));
    choices(Kind::gif, "chat.mute.gif.");
  }
  if (session.textBubbleEmoticonsEnabled()) {
    header(engine::clean("TEXT.TEXT_BUBBLES"));
    choices(Kind::text, "chat.mute.text.");
  }
}

}  // namespace chat

#pragma once
// The last page of the table chat panel: how emoticons other players send are received, one
// choice for all GIF stickers and one for all text bubbles: as usual, muted or not shown. Each
// kind has a header and two rows ("Don't show", "Mute"); tapping the row that is on turns it
// off (back to as usual). The choices are the engine's preferences; the page only reads and
// writes them.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/EnginePreferences.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/BaseView.h"

namespace chat {

class EmoticonSettingsView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "EmoticonSettingsView"; }

  static constexpr double kRowHeight = 30;

  enum class Kind { gif, text };
  // The stored choice of a kind.
  static engine::EmoticonMuteState state(Kind kind);
  // A tap on the row of `chosen`: the row that is on turns off, any other turns on.
  void select(Kind kind, engine::EmoticonMuteState chosen);

  void setupView() override;
  // The rows again, from the stored choices.
  void reload();

  std::shared_ptr<ui::StackView> stackView = ui::View::make<ui::StackView>();
};

}  // namespace chat

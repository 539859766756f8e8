#pragma once
// The pane beside the lobby list that shows the selected row in one of up to three showcases,
// chosen with a strip of segments over the content: the row's preview (of a cash table or of a
// tournament, by the game mode), its waiting list, and the rotation of a mixed table. The
// container decides which segments exist, which one is shown and when the choice resets; the
// content views show the row they are handed.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/LobbyRows.h"
#include "ui/SelectableButton.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class LobbySectionContainerView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LobbySectionContainerView"; }

  enum class Showcase { preview = 0, waitingList = 1, mixTable = 2 };
  // One content view and how it is handed a row (none: nothing selected).
  struct Content {
    std::shared_ptr<ui::View> view;
    std::function<void(const engine::LobbyRow&)> show;
  };
  enum class Slot { previewRing = 0, previewTournament = 1, waitingList = 2, mixTablePreview = 3 };

  static constexpr double kSegmentWidth = 102, kSegmentHeight = 34, kSegmentStep = 106, kContentTop = 40;

  const std::vector<Showcase>& availableTypes() const { return availableTypes_; }
  Showcase currentType() const { return currentType_; }
  const std::vector<std::shared_ptr<SelectableButton>>& segmentButtons() const { return segmentButtons_; }
  int selectedItem() const { return selectedItem_; }

  const engine::LobbyRow& table() const { return table_; }
  // Hands the row to every content view, shows the preview of the game mode, offers the
  // segments the row has, and goes back to the first segment when the row is another one.
  void setTable(engine::LobbyRow row);

  // The content view of a slot; empty areas until their owners put theirs in.
  const Content& content(Slot slot) const { return contents_[static_cast<int>(slot)]; }
  void setContent(Slot slot, Content content);

  // The tap of segment i.
  void selectSegment(int at);

  void setupView() override;

 private:
  void updateAvailableTypes();
  void rebuildSegmentButtons();
  void addContentViews();
  void placeContent(const std::shared_ptr<ui::View>& view);
  void applySelection();
  void updateVisibleContent();

  std::vector<Showcase> availableTypes_;
  Showcase currentType_ = Showcase::preview;
  engine::LobbyRow table_;
  std::vector<std::shared_ptr<SelectableButton>> segmentButtons_;
  Content contents_[4];
  int selectedItem_ = 0;
};

}  // namespace app

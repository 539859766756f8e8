#pragma once
// A page of the table chat panel from which the player sends an emoticon: the GIF stickers as
// pictures in square cells, or the predefined text bubbles as pills packed from the left. The
// emoticons are the session's (status 0 only, of the page's type), read afresh for every count,
// cell and choice. Once a second the page asks the table whether an emoticon may go out now and
// greys itself (and takes no choice) while not.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SessionManager.h"
#include "platform/engine/Timers.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/viewlayer/BaseCollectionCell.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/PokerImageView.h"
#include "ui/BaseCollectionView.h"

namespace chat {

class EmojiCell : public viewlayer::BaseCollectionCell {
 public:
  using BaseCollectionCell::BaseCollectionCell;
  std::string typeName() const override { return "EmojiCell"; }
  void setupView() override;
  std::shared_ptr<viewlayer::PokerImageView> imageView;
};

class EmojiTextCell : public viewlayer::BaseCollectionCell {
 public:
  using BaseCollectionCell::BaseCollectionCell;
  std::string typeName() const override { return "EmojiTextCell"; }
  void setupView() override;
  void layoutSubviews() override;
  std::shared_ptr<viewlayer::LabelText> textLabel;
};

class EmojiCollectionView : public viewlayer::BaseView,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegateFlowLayout {
 public:
  enum class EmojiType { text, gif };
  enum class EmojiDisplayMode { mini, medium, big };
  static std::string rawValue(EmojiType type) { return type == EmojiType::gif ? "gif" : "text"; }
  static std::optional<EmojiType> typeFromRaw(const std::string& raw);

  EmojiCollectionView(Passkey key, int64_t tableID, EmojiType type, EmojiDisplayMode displayMode,
                      std::function<void(int)> onSendEmoticonWithID);
  std::string typeName() const override { return "EmojiCollectionView"; }

  static constexpr double kCheckInterval = 1.0;
  static constexpr double kDisabledAlpha = 0.4;
  static constexpr double kTextFontSize = 17;
  static constexpr double kTextHeight = 40;

  void setupView() override;
  void layoutSubviews() override;

  // The emoticons offered now.
  std::vector<engine::Emoticon> offeredEmoticons() const;
  // The size class of the grid's width: mini below 500, medium below 800, big from 800.
  static EmojiDisplayMode modeForWidth(double width);
  EmojiDisplayMode displayMode() const { return displayMode_; }
  void setDisplayMode(EmojiDisplayMode mode);
  // Asks the table whether an emoticon may go out now (the timer's tick).
  void checkAvailability();
  bool allowsChoosing() const { return allowed_; }
  // A choice at a position of the list as it is now; outside it nothing happens.
  void choose(int item);

  std::function<void(int)> onSendEmoticonWithID;
  const std::shared_ptr<app::BaseCollectionView>& collectionView() const { return collectionView_; }

  int numberOfItems(ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView,
                                                      ui::IndexPath indexPath) override;
  void didSelectItem(ui::CollectionView& collectionView, ui::IndexPath indexPath) override;
  bool shouldSelectItem(ui::CollectionView&, ui::IndexPath) override { return allowed_; }
  std::optional<ui::Size> sizeForItem(ui::CollectionView& cv, ui::CollectionViewFlowLayout& layout,
                                      ui::IndexPath indexPath) override;
  std::optional<double> minimumLineSpacingForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
  std::optional<double> minimumInteritemSpacingForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                          int) override;
  // The pill of a text bubble: its text's width in the skin font at 17, plus 16, and 40 high.
  static ui::Size textBubbleSize(const std::string& text);

 private:
  std::shared_ptr<app::BaseCollectionView> collectionView_;
  EmojiType type_;
  engine::Timers timer_;
  int64_t tableID_;
  EmojiDisplayMode displayMode_;
  bool allowed_ = false;
};

}  // namespace chat

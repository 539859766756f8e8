#pragma once
// Pictures that live on a server, by address: two image-view operations on top of the
// platform's remote-image loader, and a self-contained view with a spinner, a failure button
// that retries, and taps on the picture.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/PokerImageView.h"
#include "platform/viewlayer/ZarvoButton.h"
#include "platform/webimage/ImageManager.h"

namespace app {

// What a load hands to its caller: the picture, or why there is none.
struct RemoteImageResult {
  ui::ImagePtr image;
  std::optional<webimage::LoadError> error;
};

// A thumbnail of at most 140 x 140 points (aspect-fit, at the view's screen scale).
void setImage(const std::shared_ptr<ui::ImageView>& imageView, const std::string& urlString);
// From the loader's memory cache when it is there, else loaded; a failure empties the view.
void setCachedImage(const std::shared_ptr<ui::ImageView>& imageView, const std::string& urlString);
// Loads through the shared manager, retrying addresses that failed before; the completion runs
// on the main thread. A failure is written to the debug output with the address.
void loadRemoteImage(const std::string& urlString, std::function<void(const RemoteImageResult&)> completion);

class RemoteImageView : public viewlayer::BaseView {
 public:
  RemoteImageView(Passkey key) : BaseView(key) {}
  std::string typeName() const override { return "RemoteImageView"; }

  std::shared_ptr<viewlayer::PokerImageView> imageView = ui::View::make<viewlayer::PokerImageView>();
  std::shared_ptr<ui::ActivityIndicatorView> activityIndiciator =
      ui::View::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::large);
  std::shared_ptr<viewlayer::ZarvoButton> label = ui::View::make<viewlayer::ZarvoButton>();

  const std::optional<std::string>& lastUrl() const { return lastUrl_; }
  bool isError() const { return isError_; }
  std::function<void()> onTap;

  // Nothing happens for the address asked for last, also after a failure: only the failure
  // button's retry loads it again.
  void load(const std::string& urlString);
  void retry();

  void setupView() override;

 private:
  void showImage(const ui::ImagePtr& image);
  void showFailure();

  std::optional<std::string> lastUrl_;
  bool isError_ = false;
};

}  // namespace app

#include "account/IFrameViewController.h"

#include "platform/design/Colors.h"
#include "platform/engine/SkinImages.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/net/URLSession.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "ui/platform/Design.h"

namespace app {

IFrameViewController::IFrameViewController(std::string url, bool showNavBar,
                                           std::weak_ptr<IFrameViewControllerDelegate> delegate)
    : url_(std::move(url)),
      showNavBar_(showNavBar),
      delegate_(std::move(delegate)),
      webView_(ui::View::make<ui::WebView>()),
      loadingLabel_(ui::View::make<LabelText>()),
      spinner_(ui::View::make<ui::ActivityIndicatorView>()) {
  webView_->setAccessibilityIdentifier(kWebViewId);
  loadingLabel_->setAccessibilityIdentifier("iframe.loading");
}

void IFrameViewController::setupView() {
  view()->setBackgroundColor(design::Colors::secondaryBackgroundColor());
  containerView()->setBackgroundColor(design::Colors::secondaryBackgroundColor());
  // The page covers the loading line once the host draws it; until then the line shows.
  spinner_->setHidesWhenStopped(true);
  spinner_->startAnimating();
  loadingLabel_->setFont(customFont(14));
  loadingLabel_->setTextColor(design::Colors::secondaryText());
  loadingLabel_->setTextAlignment(ui::TextAlignment::center);
  auto page = foundation::URL::parse(url_);
  loadingLabel_->setText(engine::clean("LABEL.LOADING") + (page && !page->host().empty() ? " " + page->host() : ""));
  containerView()->addSubview(spinner_);
  containerView()->addSubview(loadingLabel_);
  spinner_->makeConstraints([](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.centerY.equalToSuperview().offset(-16);
  });
  loadingLabel_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.top.equalTo(spinner_->bottomAnchor()).offset(12);
  });
  // Its own back button above the page, in place of the shared navigation bar.
  auto& root = *containerView();
  if (showNavBar_) {
    backButton_ = ui::View::make<ui::Button>(ui::ButtonType::custom);
    backButton_->setAccessibilityIdentifier(kBackButtonId);
    backButton_->setImage(ui::Image::named(engine::SkinImages::back()), ui::ControlState::normal);
    backButton_->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<IFrameViewController>()](ui::Control&) {
      if (auto self = weak.lock()) self->backTapped();
    });
    root.addSubview(backButton_);
    backButton_->makeConstraints([&](layout::ConstraintMaker& make) {
      make.width.height.equalTo(kBackButtonSize);
      make.left.equalTo(root.leftAnchor()).offset(12);
      make.top.equalTo(root.safeAreaLayoutGuide().topAnchor());
    });
  }
  root.addSubview(webView_);
  webView_->makeConstraints([&](layout::ConstraintMaker& make) {
    if (backButton_)
      make.top.equalTo(backButton_->bottomAnchor()).offset(8);
    else
      make.top.equalTo(root.safeAreaLayoutGuide().topAnchor()).offset(8);
    make.left.right.bottom.equalToSuperview();
  });
}

void IFrameViewController::pageSettled() {
  spinner_->stopAnimating();
  loadingLabel_->setHidden(true);
}

void IFrameViewController::viewDidLoad() {
  BaseController::viewDidLoad();
  hideNavigationView();
  webView_->setNavigationDelegate(weakSelf<ui::WebViewNavigationDelegate>());
  auto weak = weakSelf<IFrameViewController>();
  webView_->addScriptMessageHandler(kMessageHandlerName, [weak](const ui::ScriptMessage& message) {
    if (auto self = weak.lock()) self->scriptMessageReceived(message);
  });
  if (url_.empty()) {
    foundation::logWarning("web", "web screen without an address; nothing to load");
    return;
  }
  webView_->load(ui::URLRequest{url_, 60});
}

void IFrameViewController::scriptMessageReceived(const ui::ScriptMessage& message) {
  foundation::printLine("Recieve message: " + message.name + ", with content: " + message.body.dump());
  auto page = foundation::URL::parse(url_);
  // A page's origin is "null" when it has none (data:, about:): nothing can match it.
  if (!page || page->origin() == "null" || message.origin != page->origin() || !message.mainFrame) {
    foundation::logWarning("web", "sign-up message from {} ignored: the screen shows {}", message.origin,
                           page ? page->origin() : std::string("no page"));
    return;
  }
  auto username = foundation::jsonOptionalString(message.body, kUsernameKey);
  if (!username) return;
  if (auto d = registerDelegate_.lock()) d->didRegister(*username);
  if (auto nav = navigationController()) nav->pop(true);
}

bool isAllowedWebLink(const std::string& url) { return net::isWebAddress(url); }

ui::NavigationPolicy IFrameViewController::decidePolicyForNavigation(ui::WebView&, const ui::NavigationAction& action) {
  if (isAllowedWebLink(action.url)) return ui::NavigationPolicy::allow;
  foundation::logWarning("web", "the web screen refused to open {}", foundation::URL::forLog(action.url));
  return ui::NavigationPolicy::cancel;
}

void IFrameViewController::didFinish(ui::WebView&) {
  pageSettled();
  if (auto d = delegate_.lock()) d->iFrameDidFinishLoading(*this);
}

void IFrameViewController::didFail(ui::WebView&, const ui::WebError& error) {
  foundation::logWarning("web", "{} did not load: {}", foundation::URL::forLog(url_), error.message);
  pageSettled();
  if (auto d = delegate_.lock()) d->iFrameDidFailLoading(*this, error);
}

}  // namespace app

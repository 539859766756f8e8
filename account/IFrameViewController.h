#pragma once
// A web page as a full screen (account pages, sign-up, casino games): a web view filling the
// screen, under the screen's own back button when asked for (no shared navigation bar). The page
// is loaded when the view loads.

#include <memory>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"
#include "ui/BaseController.h"

namespace app {

class IFrameViewController;

// Told when the page has loaded or failed; held weakly.
class IFrameViewControllerDelegate {
 public:
  virtual ~IFrameViewControllerDelegate() = default;
  virtual void iFrameDidFinishLoading(IFrameViewController& controller) {}
  virtual void iFrameDidFailLoading(IFrameViewController& controller, const ui::WebError& error) {}
};

// Told the user name of a registration the sign-up page completed; held weakly.
class RegisterViewControllerDelegate {
 public:
  virtual ~RegisterViewControllerDelegate() = default;
  virtual void didRegister(const std::string& username) = 0;
};

// The link policy of the client's web views: web addresses only (http and https, with a host).
bool isAllowedWebLink(const std::string& url);

class IFrameViewController : public BaseController, public ui::WebViewNavigationDelegate {
 public:
  static constexpr const char* kWebViewId = "iframe.web";
  static constexpr const char* kBackButtonId = "iframe.back";
  static constexpr double kBackButtonSize = 44;
  // The sign-up bridge: the page posts {Username: name} on this handler once it registered.
  static constexpr const char* kMessageHandlerName = "messageHandlerForiOS";
  static constexpr const char* kUsernameKey = "Username";

  IFrameViewController(std::string url, bool showNavBar, std::weak_ptr<IFrameViewControllerDelegate> delegate = {});

  const std::string& url() const { return url_; }
  bool showNavBar() const { return showNavBar_; }
  const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
  // The screen's own back button (showNavBar); null without one.
  const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
  // Under the page until it first loads: a spinner and the page's host.
  const std::shared_ptr<LabelText>& loadingLabel() const { return loadingLabel_; }
  void setRegisterDelegate(std::weak_ptr<RegisterViewControllerDelegate> delegate) {
    registerDelegate_ = std::move(delegate);
  }

  // A message on the bridge. Only the top document of the screen's own page (its address's
  // origin) may complete a registration; a message from anywhere else is logged and ignored.
  void scriptMessageReceived(const ui::ScriptMessage& message);

  // ---- BaseController ----
  void setupView() override;
  void viewDidLoad() override;

  // ---- ui::WebViewNavigationDelegate ----
  // The page may go to web addresses only (http, https): a link to a file, a script address or
  // another application's scheme is refused.
  ui::NavigationPolicy decidePolicyForNavigation(ui::WebView& webView, const ui::NavigationAction& action) override;
  void didFinish(ui::WebView& webView) override;
  void didFail(ui::WebView& webView, const ui::WebError& error) override;

 private:
  std::string url_;
  bool showNavBar_;
  std::weak_ptr<IFrameViewControllerDelegate> delegate_;
  std::weak_ptr<RegisterViewControllerDelegate> registerDelegate_;
  std::shared_ptr<ui::WebView> webView_;
  std::shared_ptr<ui::Button> backButton_;
  std::shared_ptr<LabelText> loadingLabel_;
  std::shared_ptr<ui::ActivityIndicatorView> spinner_;

  void pageSettled();
};

}  // namespace app

#pragma once
// The login screen, the main window's first root: the skin's background, logo and the room's
// welcome text at the left; the user-name and password fields, the login, forgotten-password and
// register buttons at the right; the terms strip and the version at the bottom; the language
// switch under the welcome text when the skin offers more than one language. A login goes to the
// engine (over the socket, or over HTTP for a token the socket then logs in with); when the
// engine reports it, the screen remembers the pair in the keychain and pushes the lobby.

#include <memory>
#include <optional>
#include <string>

#include "account/IFrameViewController.h"
#include "account/LanguageSelectView.h"
#include "account/LoginFieldWithIcon.h"
#include "account/SignUpWebView.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/TextField.h"
#include "platform/viewlayer/HyperlinkLabel.h"
#include "ui/BaseController.h"

namespace app {

class LoginController : public BaseController,
                        public ui::TextFieldDelegate,
                        public RegisterViewControllerDelegate,
                        public ui::WebViewNavigationDelegate {
 public:
  static constexpr const char* kUserFieldId = "login.user";
  static constexpr const char* kPasswordFieldId = "login.password";
  static constexpr const char* kLoginButtonId = "login.button";
  static constexpr const char* kErrorLabelId = "login.error";
  static constexpr const char* kRegisterButtonId = "login.register";
  static constexpr const char* kForgotButtonId = "login.forgot";
  static constexpr const char* kLanguageToggleId = "login.language";
  static constexpr const char* kShowPasswordId = "login.showPassword";
  static constexpr const char* kWelcomeId = "login.welcome";
  static constexpr const char* kTermsId = "login.terms";
  static constexpr const char* kNoticeId = "login.notice";
  // The terms strip's page in the resources, and the size its script is given.
  static constexpr const char* kTermsPage = "TermsHtml";
  static constexpr double kTermsHeight = 64;
  static constexpr double kTermsScriptDelay = 0.1;
  static constexpr double kRegisteredNameDelay = 0.5;
  static constexpr double kLanguageToggleMinWidth = 160;

  LoginController();

  const std::shared_ptr<LoginFieldWithIcon>& loginTextField() const { return loginTextField_; }
  const std::shared_ptr<LoginFieldWithIcon>& passwordTextField() const { return passwordTextField_; }
  const std::shared_ptr<ZarvoButton>& loginButton() const { return loginButton_; }
  const std::shared_ptr<ZarvoButton>& registerButton() const { return registerButton_; }
  const std::shared_ptr<ZarvoButton>& forgotPassButton() const { return forgotPassButton_; }
  const std::shared_ptr<ZarvoButton>& languageToggle() const { return languageToggle_; }
  const std::shared_ptr<ZarvoButton>& showPasswordButton() const { return showPasswordButton_; }
  const std::shared_ptr<viewlayer::HyperlinkLabel>& welcomeMessageLabel() const { return welcomeMessageLabel_; }
  const std::shared_ptr<LabelText>& versionLabel() const { return versionLabel_; }
  const std::shared_ptr<LabelText>& errorLabel() const { return errorLabel_; }
  // Says that remember-me lasts only for this run, when no keyring answered.
  const std::shared_ptr<LabelText>& noticeLabel() const { return noticeLabel_; }
  const std::shared_ptr<SignUpWebView>& termsWebView() const { return termsWebView_; }
  // The language panel; null until the switch is first pressed.
  const std::shared_ptr<LanguageSelectPopupView>& langView() const { return langView_; }
  bool hidePassword() const { return hidePassword_; }
  bool isLoggingIn() const { return loggingIn_; }
  // The password field holds the remembered password: the eye cannot show it, and the first
  // edit replaces it.
  bool isPasswordRemembered() const { return passwordRemembered_; }

  // Listeners live while the screen is visible: once the lobby covers it, a later login
  // report (a resumed session) does not push a second lobby.
  bool observesOnlyWhenVisible() const override { return true; }

  // ---- BaseController ----
  void setupView() override;
  void localize() override;
  void handleOrientationChange() override;
  void addListeners() override;
  void removeListeners() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // ---- Actions and handlers ----
  void loginTapped();
  void registerTapped();
  void textChanged();
  void showPasswordToggled();
  void toggleLanguage();
  void login(const std::string& user, const std::string& password);
  void handleLoggedIn();
  void handleWrongPassword();
  void showNotVerified();
  void hideLoader();
  void socketConnected();
  void settingsReceived();
  // The hand-over to the lobby: the shell's lobby root (Presenters::makeLobbyRoot), pushed.
  void showLobby();

  // ---- ui::TextFieldDelegate ----
  bool shouldReturn(ui::TextField& field) override;
  bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;

  // ---- RegisterViewControllerDelegate ----
  void didRegister(const std::string& username) override;

  // ---- ui::WebViewNavigationDelegate (the terms strip) ----
  ui::NavigationPolicy decidePolicyForNavigation(ui::WebView& webView, const ui::NavigationAction& action) override;
  void didFinish(ui::WebView& webView) override;

  // The language switch's two lines: "LANGUAGE" over the current language's name.
  static ui::AttributedString languageToggleTitle();

 private:
  void showError(const std::string& key);
  void setLoggingIn(bool on);
  void fillRememberedCredentials();
  void setPasswordRemembered(bool remembered);
  void rebuildLayout();
  void applyWelcomeText();
  void loginWithRest(const std::string& user, const std::string& password);

  std::shared_ptr<AspectFillImage> bgImageView_;
  std::shared_ptr<viewlayer::HyperlinkLabel> welcomeMessageLabel_;
  std::shared_ptr<AspectFitImage> topLogo_;
  std::shared_ptr<ZarvoButton> registerButton_;
  std::shared_ptr<LabelText> versionLabel_;
  std::shared_ptr<ZarvoButton> forgotPassButton_;
  std::shared_ptr<ZarvoButton> loginButton_;
  std::shared_ptr<SignUpWebView> termsWebView_;
  std::shared_ptr<ui::View> loginFormContainer_;
  std::shared_ptr<ui::View> topLogoContainer_;
  std::shared_ptr<ZarvoButton> languageToggle_;
  std::shared_ptr<LoginFieldWithIcon> loginTextField_;
  std::shared_ptr<LoginFieldWithIcon> passwordTextField_;
  bool hidePassword_ = true;
  std::shared_ptr<ZarvoButton> showPasswordButton_;
  std::shared_ptr<LanguageSelectPopupView> langView_;
  bool firstTime_ = true;

  std::shared_ptr<LabelText> errorLabel_;
  std::shared_ptr<LabelText> noticeLabel_;
  // The key of the error on show, so that a language change says it again in the new language.
  std::optional<std::string> errorKey_;
  bool loggingIn_ = false;
  bool passwordRemembered_ = false;
};

}  // namespace app

#include "account/LoginController.h"

#include "platform/engine/ApiManager.h"
#include "platform/engine/Language.h"
#include "platform/engine/OrientationSetting.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SafariViewController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/CallToActionButton.h"
#include "ui/FullWindowLoader.h"
#include "ui/Presenters.h"
#include "ui/ReleaseVersion.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

using Status = engine::ConnectionStatus;
int caseOf(Status s) { return static_cast<int>(s); }

bool usesRest() { return engine::EnginePreferences::standard().loginMethod() == engine::LoginMethod::useRest; }

// Whether a login tap goes on at this connection state. Over HTTP the transport being up (0 to 4)
// is enough; the socket here also handshakes on to 6 before a login, where the token it gets
// is sent, so 6 goes on too. Reconnecting (3) and the states between ignore the tap.
bool tapProceeds(Status status, bool rest) {
  if (status == Status::reconnecting) return false;
  if (rest) return caseOf(status) <= caseOf(Status::connected) || status == Status::readyForLogin;
  return caseOf(status) <= caseOf(Status::readyForLogin);
}

// A skin image, else the fallback the skin always has.
ui::ImagePtr imageOr(const std::string& name, const std::string& fallback) {
  auto image = ui::Image::named(name);
  return image ? image : ui::Image::named(fallback);
}

}  // namespace

LoginController::LoginController()
    : bgImageView_(ui::View::make<AspectFillImage>(ui::Image::named(engine::SkinImages::signUpBg()))),
      welcomeMessageLabel_(ui::View::make<viewlayer::HyperlinkLabel>()),
      topLogo_(ui::View::make<AspectFitImage>(ui::Image::named(engine::SkinImages::loginLogo()))),
      registerButton_(ui::View::make<ZarvoButton>()),
      versionLabel_(ui::View::make<LabelText>()),
      forgotPassButton_(ui::View::make<ZarvoButton>()),
      loginButton_(ui::View::make<ZarvoButton>()),
      loginFormContainer_(ui::View::make<ui::View>()),
      topLogoContainer_(ui::View::make<ui::View>()),
      languageToggle_(ui::View::make<ZarvoButton>()),
      loginTextField_(ui::View::make<LoginFieldWithIcon>(ui::Image::named(engine::SkinImages::loginUserIcon()))),
      passwordTextField_(ui::View::make<LoginFieldWithIcon>(ui::Image::named(engine::SkinImages::loginPassIcon()))),
      showPasswordButton_(ui::View::make<ZarvoButton>()),
      errorLabel_(ui::View::make<LabelText>()),
      noticeLabel_(ui::View::make<LabelText>()) {
  // The skin's orientation setting, kept for the windows' lock.
  engine::setOrientation();
  loginTextField_->setAccessibilityIdentifier(kUserFieldId);
  passwordTextField_->setAccessibilityIdentifier(kPasswordFieldId);
  passwordTextField_->setSecureTextEntry(true);
  loginButton_->setAccessibilityIdentifier(kLoginButtonId);
  registerButton_->setAccessibilityIdentifier(kRegisterButtonId);
  forgotPassButton_->setAccessibilityIdentifier(kForgotButtonId);
  languageToggle_->setAccessibilityIdentifier(kLanguageToggleId);
  showPasswordButton_->setAccessibilityIdentifier(kShowPasswordId);
  welcomeMessageLabel_->setAccessibilityIdentifier(kWelcomeId);
  errorLabel_->setAccessibilityIdentifier(kErrorLabelId);
  noticeLabel_->setAccessibilityIdentifier(kNoticeId);
  topLogo_->setAccessibilityIdentifier("login.logo");
  versionLabel_->setAccessibilityIdentifier("login.version");

  registerButton_->setTitleColor(ui::Color::white());
  registerButton_->setTitleFont(customBoldFont(14));
  setCallToActionBackground(*registerButton_, imageOr("cta_register", engine::SkinImages::ctaSide()));
  registerButton_->setHidden(!engine::Skin::shared().registrationEnabled);
  versionLabel_->setFont(customFont(12));
  versionLabel_->setTextColor(ui::Color::rgb(97, 97, 97));
  forgotPassButton_->setTitleFont(customFont(12));
  forgotPassButton_->setTitleColor(ui::Color::white());
  forgotPassButton_->setHidden(!engine::Skin::shared().forgotPasswordEnabled);
  styleAsCallToAction(*loginButton_, imageOr("cta_login", engine::SkinImages::ctaMain()));
  loginButton_->setBackgroundImage(ui::Image::named(engine::SkinImages::ctaSelected()), ui::ControlState::highlighted);

  showPasswordButton_->setImage(ui::Image::named("password-hide-toggle"));
  showPasswordButton_->setImageEdgeInsets({9, 9, 9, 9});
  showPasswordButton_->setTintColor(ui::Color::white().withAlpha(0.45));
  passwordTextField_->setRightView(showPasswordButton_);
  passwordTextField_->setRightViewMode(ui::TextFieldViewMode::always);
}

void LoginController::setupView() {
  auto& root = *containerView();
  root.addSubview(bgImageView_);
  root.sendSubviewToBack(bgImageView_.get());
  fillBackground(*bgImageView_);
  root.addSubview(versionLabel_);
  for (const auto& v :
       std::vector<std::shared_ptr<ui::View>>{loginTextField_, passwordTextField_, loginButton_, forgotPassButton_,
                                              registerButton_, errorLabel_, noticeLabel_})
    loginFormContainer_->addSubview(v);
  root.setBackgroundColor(design::Colors::secondaryBackgroundColor());

  // The terms strip: the bundle's page, see-through, driven by its scripts once loaded.
  termsWebView_ = ui::View::make<SignUpWebView>();
  termsWebView_->setAccessibilityIdentifier(kTermsId);
  termsWebView_->setNavigationDelegate(weakSelf<ui::WebViewNavigationDelegate>());
  termsWebView_->loadLocalPage(kTermsPage);

  // Tapping outside the fields ends editing; the tap still reaches what is under it.
  auto endEditing =
      std::make_shared<ui::TapGestureRecognizer>([weak = weakSelf<LoginController>()](ui::GestureRecognizer& tap) {
        auto self = weak.lock();
        if (!self || !self->view()->window()) return;
        // A tap on a field (or its eye button) is the field's own: it takes or keeps the focus.
        auto* root = self->containerView().get();
        auto hit = root->hitTest(tap.locationIn(root));
        for (ui::View* v = hit.get(); v; v = v->superview())
          if (dynamic_cast<ui::TextField*>(v)) return;
        if (auto* responder = self->view()->window()->firstResponder()) responder->resignFirstResponder();
      });
  endEditing->cancelsTouchesInView = false;
  root.addGestureRecognizer(endEditing);
  root.addSubview(topLogoContainer_);
  root.addSubview(loginFormContainer_);
  root.addSubview(termsWebView_);
  topLogoContainer_->addSubview(topLogo_);
  fillBackground(*topLogo_);
  welcomeMessageLabel_->setFont(customFont(14));
  welcomeMessageLabel_->setTextColor(ui::Color::white());
  welcomeMessageLabel_->setTextAlignment(ui::TextAlignment::center);
  root.addSubview(welcomeMessageLabel_);

  errorLabel_->setFont(customFont(13));
  errorLabel_->setTextColor(design::Colors::accentText());
  errorLabel_->setNumberOfLines(0);
  errorLabel_->setTextAlignment(ui::TextAlignment::center);
  noticeLabel_->setFont(customFont(12));
  noticeLabel_->setTextColor(ui::Color::white().withAlpha(0.7));
  noticeLabel_->setNumberOfLines(0);
  noticeLabel_->setTextAlignment(ui::TextAlignment::center);

  // The fixed parts of the form; the parts that follow the screen are rebuilt on each appearance.
  loginTextField_->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.top.right.equalToSuperview();
    make.height.equalTo(44);
  });
  passwordTextField_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.equalToSuperview();
    make.top.equalTo(loginTextField_->bottomAnchor()).offset(10);
    make.height.equalTo(44);
  });
  loginButton_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(passwordTextField_->bottomAnchor()).offset(50);
    make.centerX.equalToSuperview();
    if (viewlayer::Sizes::isIphone5())
      make.width.equalTo(passwordTextField_);
    else
      make.width.equalTo(200);
    make.height.equalTo(44);
  });
  forgotPassButton_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.top.equalTo(loginButton_->bottomAnchor());
    make.bottom.equalTo(registerButton_->topAnchor());
  });
  registerButton_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(loginButton_->bottomAnchor()).offset(44);
    make.left.right.equalTo(loginButton_);
    make.height.equalTo(44);
  });
  errorLabel_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(registerButton_->bottomAnchor()).offset(16);
    make.left.right.equalToSuperview();
  });
  noticeLabel_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(errorLabel_->bottomAnchor()).offset(8);
    make.left.right.bottom.equalToSuperview();
  });
  rebuildLayout();
  if (engine::Skin::shared().languages.size() >= 2) {
    root.addSubview(languageToggle_);
    languageToggle_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
    rebuildLayout();
  }
  localize();
}

void LoginController::rebuildLayout() {
  auto& root = *containerView();
  topLogoContainer_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.centerY.equalToSuperview();
    make.centerX.equalTo(root.centerXAnchor()).multipliedBy(0.5);
    make.width.equalTo(260);
    make.height.equalTo(180);
  });
  welcomeMessageLabel_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.equalTo(topLogoContainer_);
    make.top.equalTo(topLogoContainer_->bottomAnchor()).offset(8);
  });
  if (languageToggle_->superview()) {
    languageToggle_->remakeConstraints([&](layout::ConstraintMaker& make) {
      make.top.equalTo(welcomeMessageLabel_->bottomAnchor()).offset(12);
      make.centerX.equalTo(topLogoContainer_);
      // Room for the longest language name, so that a switch never wraps it.
      make.width.greaterThanOrEqualTo(kLanguageToggleMinWidth);
    });
  }
  loginFormContainer_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(topLogoContainer_->rightAnchor()).multipliedBy(1.25);
    // 0.4 of the screen, at most 600; both held above the fields' hugging, which would
    // otherwise shrink the form to the placeholders' width.
    make.width.lessThanOrEqualTo(600);
    make.width.equalTo(root.widthAnchor()).multipliedBy(0.4).priority(990);
    make.width.equalTo(600).priority(980);
    make.top.equalTo(topLogoContainer_->topAnchor()).offset(-40);
  });
  versionLabel_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.centerX.equalTo(topLogoContainer_);
    make.bottom.equalTo(root.safeAreaLayoutGuide().bottomAnchor()).offset(-8);
  });
  // The strip shows only when there is a terms link to put in it.
  const bool terms = engine::Skin::shared().termsLinkText.has_value();
  termsWebView_->setHidden(!terms);
  termsWebView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.equalToSuperview();
    make.height.equalTo(terms ? kTermsHeight : 0);
    make.bottom.equalTo(versionLabel_->topAnchor());
  });
}

ui::AttributedString LoginController::languageToggleTitle() {
  const std::string code = engine::Localisation::shared().currentLanguage();
  auto language = engine::languageFromCode(code);
  ui::TextAttributes small, big;
  small.font = customFont(10);
  small.color = design::Colors::accentText();
  big.font = customFont(14);
  big.color = ui::Color::white();
  ui::AttributedString title;
  title.append(engine::clean("LABEL.LANGUAGE"), small);
  title.append("\n", small);
  // A code the client does not know shows as itself: the player sees what is stored.
  title.append(language ? engine::title(*language) : code, big);
  return title;
}

void LoginController::localize() {
  loginTextField_->setPlaceholder(engine::clean("PLACEHOLDER.USERNAME"));
  passwordTextField_->setPlaceholder(engine::clean("PLACEHOLDER.PASSWORD"));
  forgotPassButton_->setTitle(engine::clean("BUTTON.FORGOTPASSWORD"));
  loginButton_->setTitle(engine::clean("BUTTON.LOGIN"));
  registerButton_->setTitle(engine::clean("BUTTON.REGISTER"));
  versionLabel_->setText(engine::clean("LABEL.VERSION") + ": " + releaseVersionNumber);
  languageToggle_->setAttributedTitle(languageToggleTitle());
  if (languageToggle_->titleLabel()) {
    languageToggle_->titleLabel()->setNumberOfLines(0);
    // Measured at the switch's width, not at the width the last language's name needed.
    languageToggle_->titleLabel()->setPreferredMaxLayoutWidth(kLanguageToggleMinWidth);
    languageToggle_->titleLabel()->setTextAlignment(ui::TextAlignment::left);
  }
  errorLabel_->setText(errorKey_ ? engine::clean(*errorKey_) : std::string());
  const bool lastsThisRunOnly = !engine::EnginePreferences::standard().credentialsOutliveTheRun();
  noticeLabel_->setText(lastsThisRunOnly ? engine::clean("TEXT.REMEMBER_ME_THIS_RUN") : std::string());
  noticeLabel_->setHidden(!lastsThisRunOnly);
}

void LoginController::viewDidLoad() {
  BaseController::viewDidLoad();
  auto weak = weakSelf<LoginController>();
  loginButton_->addTarget(weak, &LoginController::loginTapped, ui::ControlEvent::touchUpInside);
  registerButton_->addTarget(weak, &LoginController::registerTapped, ui::ControlEvent::touchUpInside);
  showPasswordButton_->addTarget(weak, &LoginController::showPasswordToggled, ui::ControlEvent::touchUpInside);
  languageToggle_->addTarget(weak, &LoginController::toggleLanguage, ui::ControlEvent::touchUpInside);
  for (auto* field : {loginTextField_.get(), passwordTextField_.get()}) {
    field->addTarget(weak, &LoginController::textChanged, ui::ControlEvent::editingChanged);
    field->delegate = weakSelf<ui::TextFieldDelegate>();
  }
  welcomeMessageLabel_->didTapOnURL = [](const foundation::URL& url) {
    // Outside the application, and web addresses only.
    if (!isAllowedWebLink(url.string())) return;
    if (auto* app = ui::Application::current()) app->open(url);
  };
}

void LoginController::viewWillAppear(bool animated) {
  BaseController::viewWillAppear(animated);
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
  fillRememberedCredentials();
  handleOrientationChange();
}

void LoginController::handleOrientationChange() {
  rebuildLayout();
  if (!firstTime_)
    ui::animate(0.3, [weak = weakSelf<LoginController>()] {
      if (auto self = weak.lock()) self->view()->layoutIfNeeded();
    });
  firstTime_ = false;
  view()->setNeedsLayout();
}

void LoginController::fillRememberedCredentials() {
  auto prefs = engine::EnginePreferences::standard();
  auto stored = prefs.credentials();
  if (stored && prefs.rememberMe()) {
    passwordTextField_->setBorderStyle(ui::TextBorderStyle::none);
    loginTextField_->setText(stored->user);
    passwordTextField_->setText(stored->password);
  } else {
    loginTextField_->setText("");
    passwordTextField_->setText("");
  }
  setPasswordRemembered(stored && prefs.rememberMe() && !stored->password.empty());
}

void LoginController::addListeners() {
  engine::debugPrintPretty("LOGIN ADDING");
  addListener(&LoginController::socketConnected, NotificationNames::socketConnected);
  addListener(&LoginController::socketConnected, NotificationNames::updateRequired);
  addListener(&LoginController::handleLoggedIn, NotificationNames::loggedIn);
  addListener(&LoginController::handleWrongPassword, NotificationNames::wrongPassword);
  addListener(&LoginController::showNotVerified, NotificationNames::notVerified);
  addListener(&LoginController::hideLoader, NotificationNames::hideLoader);
  addListener(&LoginController::settingsReceived, NotificationNames::gameSettingsReceived);
}

void LoginController::removeListeners() { engine::debugPrintPretty("LOGIN REMOVING"); }

void LoginController::setPasswordRemembered(bool remembered) {
  // A remembered password is never shown: the eye is off (and the field hidden) until the
  // password is typed anew.
  passwordRemembered_ = remembered;
  if (remembered && !hidePassword_) showPasswordToggled();
  showPasswordButton_->setEnabled(!remembered);
  showPasswordButton_->setAlpha(remembered ? 0.4 : 1.0);
}

bool LoginController::shouldChangeCharacters(ui::TextField& field, ui::TextRange, const std::string& replacement) {
  if (&field != passwordTextField_.get() || !passwordRemembered_) return true;
  // An edit of a remembered password starts it anew: what is typed replaces all of it.
  setPasswordRemembered(false);
  passwordTextField_->setText(replacement);
  textChanged();
  return false;
}

void LoginController::textChanged() {
  loginButton_->setEnabled(!loginTextField_->text().empty() && !passwordTextField_->text().empty());
}

void LoginController::showPasswordToggled() {
  if (passwordRemembered_ && hidePassword_) return;
  hidePassword_ = !hidePassword_;
  passwordTextField_->setSecureTextEntry(hidePassword_);
  showPasswordButton_->setTintColor(hidePassword_ ? ui::Color::white().withAlpha(0.45) : design::Colors::accentText());
}

bool LoginController::shouldReturn(ui::TextField& field) {
  if (&field == loginTextField_.get()) {
    passwordTextField_->becomeFirstResponder();
  } else {
    loginTapped();
  }
  return true;
}

void LoginController::loginTapped() {
  if (auto* responder = view()->window() ? view()->window()->firstResponder() : nullptr)
    responder->resignFirstResponder();
  const Status status = engine::Socket::shared().status();
  if (!tapProceeds(status, usesRest())) return;
  foundation::printLine("Proceeding, status was: " + std::to_string(caseOf(status)));
  engine::debugPrintPretty("Login Tapped.");
  // The version check keeps its answer whether or not an update is needed.
  if (const auto& check = engine::AppVersionCheck::versionToUpdateTo; check && check->updateRequired) {
    engine::postNotification(NotificationNames::updateRequired);
    return;
  }
  const std::string user = loginTextField_->text(), password = passwordTextField_->text();
  if (usesRest()) {
    login(user, password);
    return;
  }
  if (engine::Socket::shared().status() == Status::readyForLogin) {
    login(user, password);
  } else if (engine::Socket::shared().status() == Status::disconnected) {
    showError("LABEL.CONNECTIONPROBLEM");
  }
}

void LoginController::login(const std::string& user, const std::string& password) {
  if (usesRest()) {
    loginWithRest(user, password);
    return;
  }
  const Status status = engine::Socket::shared().status();
  if (status == Status::readyForLogin) {
    showError("");
    setLoggingIn(true);
    engine::Socket::shared().loginWithCredentials({user, password}, true);
  } else if (status == Status::disconnected) {
    showError("LABEL.CONNECTIONPROBLEM");
  }
}

void LoginController::loginWithRest(const std::string& user, const std::string& password) {
  showError("");
  setLoggingIn(true);
  engine::ApiManager::shared().login(
      engine::LoginBody::make(user, password),
      [weak = weakSelf<LoginController>()](const std::optional<engine::RoomError>& error,
                                           const engine::LoginResponse& response) {
        auto self = weak.lock();
        if (!self) return;
        if (error) {
          self->setLoggingIn(false);
          // The room's refusal in words the player reads; the fields keep what was typed.
          const std::string description = error->code == engine::protocol::error::kWrongPassword
                                              ? engine::clean("TEXT.WRONGPASSWORD")
                                          : !error->message.empty() ? error->message
                                                                    : engine::clean("LABEL.CONNECTIONPROBLEM");
          engine::UIMessageDisplayer::shared().showPopupWithTitle(engine::clean("TEXT.ERROR"), description,
                                                                  std::vector<engine::MessageAction>{}, std::nullopt);
          return;
        }
        if (!response.token) {
          self->setLoggingIn(false);
          return;
        }
        engine::SessionManager::shared().setAuthToken(*response.token);
        engine::Socket::shared().loginWithAuthToken(*response.token);
      });
}

void LoginController::handleLoggedIn() {
  setLoggingIn(false);
  showError("");
  ui::animate(0.5, [field = passwordTextField_] { field->setBorder(0, field->layer().borderColor); });
  auto prefs = engine::EnginePreferences::standard();
  prefs.setRememberMe(true);
  // The keychain holds the pair; the preferences file never sees it. The socket has stored it
  // already when remember-me was on: the keychain is written once.
  const engine::Credentials typed{loginTextField_->text(), passwordTextField_->text()};
  if (prefs.credentials() != typed) prefs.setCredentials(typed);
  engine::SkinControllerDataSource::shared().setup();
  showLobby();
}

void LoginController::showLobby() {
  auto nav = navigationController();
  if (!nav) {
    engine::Loggers::warning("login: logged in, but the screen is on no navigation stack");
    return;
  }
  const auto& makeLobbyRoot = Presenters::shared().makeLobbyRoot;
  if (!makeLobbyRoot) {
    engine::Loggers::warning("login: logged in, but the shell has no lobby to show");
    return;
  }
  nav->push(makeLobbyRoot(), true);
  foundation::printLine("Logged in, showing lobby..");
}

void LoginController::registerTapped() {
  engine::debugPrintPretty("Register tapped.");
  const Status status = engine::Socket::shared().status();
  const bool ready = status == Status::readyForLogin || (usesRest() && status == Status::connected);
  if (!ready) {
    showError("LABEL.CONNECTIONPROBLEM");
    return;
  }
  const auto& setting = engine::SessionManager::shared().setting();
  const std::string address = setting ? setting->signUpUrl : std::string();
  if (!isAllowedWebLink(address)) {
    foundation::logWarning("login", "no sign-up page to open: {}", foundation::URL::forLog(address));
    showError("TEXT.SIGNUP_UNAVAILABLE");
    return;
  }
  auto screen = std::make_shared<IFrameViewController>(address, true);
  screen->setRegisterDelegate(weakSelf<RegisterViewControllerDelegate>());
  if (auto nav = navigationController()) nav->push(screen, true);
}

void LoginController::didRegister(const std::string& username) {
  engine::EnginePreferences::standard().removeCredentials();
  runloop::RunLoop::main().asyncAfter(kRegisteredNameDelay, [weak = weakSelf<LoginController>(), username] {
    auto self = weak.lock();
    if (!self) return;
    self->loginTextField_->setText(username);
    self->passwordTextField_->setText("");
  });
}

void LoginController::toggleLanguage() {
  if (!langView_) langView_ = ui::View::make<LanguageSelectPopupView>(view(), LanguageSelectPopupView::kWidth);
  langView_->langSelectView->buildCells();
  langView_->show();
}

void LoginController::settingsReceived() {
  registerButton_->setHidden(!engine::Skin::shared().registrationEnabled);
  applyWelcomeText();
  rebuildLayout();
  ui::animate(0.3, [weak = weakSelf<LoginController>()] {
    if (auto self = weak.lock()) self->view()->layoutIfNeeded();
  });
}

void LoginController::applyWelcomeText() {
  const auto& setting = engine::SessionManager::shared().setting();
  welcomeMessageLabel_->setTxtValue(viewlayer::HyperlinkLabel::prepareString(setting ? setting->welcomeText : ""));
  welcomeMessageLabel_->setTextAlignment(ui::TextAlignment::center);
}

ui::NavigationPolicy LoginController::decidePolicyForNavigation(ui::WebView&, const ui::NavigationAction& action) {
  // The strip's own page loads; a tapped link opens in the browser sheet when it is a web
  // address and nowhere otherwise.
  if (action.type != ui::NavigationType::linkActivated) return ui::NavigationPolicy::allow;
  if (isAllowedWebLink(action.url)) {
    if (auto url = foundation::URL::parse(action.url)) present(std::make_shared<ui::SafariViewController>(*url), true);
  } else {
    foundation::logWarning("login", "the terms strip refused to open {}", foundation::URL::forLog(action.url));
  }
  return ui::NavigationPolicy::cancel;
}

void LoginController::didFinish(ui::WebView&) {
  const auto& link = engine::Skin::shared().termsLinkText;
  if (!link) return;
  runloop::RunLoop::main().asyncAfter(kTermsScriptDelay, [weak = weakSelf<LoginController>(), link = *link] {
    auto self = weak.lock();
    if (!self || !self->termsWebView_) return;
    // A JSON string is a JavaScript string literal with its quotes, backslashes and breaks escaped.
    self->termsWebView_->evaluateJavaScript("addUrl(" + foundation::Json(link).dump() + ")");
    self->termsWebView_->evaluateJavaScript("updateColor(\"#ffffff\")");
    self->termsWebView_->evaluateJavaScript("updateFontSize(\"22\")");
  });
}

void LoginController::handleWrongPassword() {
  setLoggingIn(false);
  showError("TEXT.WRONGPASSWORD");
}

void LoginController::showNotVerified() {
  setLoggingIn(false);
  showError("LABEL.NOTVERIFIED");
}

void LoginController::hideLoader() { setLoggingIn(false); }

void LoginController::socketConnected() {
  // A connection (or a required update) after a failure: the old error no longer applies.
  if (!loggingIn_) showError("");
}

void LoginController::showError(const std::string& key) {
  if (key.empty())
    errorKey_.reset();
  else
    errorKey_ = key;
  errorLabel_->setText(errorKey_ ? engine::clean(*errorKey_) : std::string());
}

void LoginController::setLoggingIn(bool on) {
  // The shell's full-window loader covers the screen while the login is under way.
  loggingIn_ = on;
  const auto& loader = FullWindowLoader::shared();
  if (on && loader.show) loader.show();
  if (!on && loader.hide) loader.hide();
}

}  // namespace app

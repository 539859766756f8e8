#pragma once
// A see-through, non-scrolling web view that shows a page of the application's resources (the
// login screen's terms strip).

#include <string>

#include "platform/ui/WebView.h"

namespace app {

class SignUpWebView : public ui::WebView {
 public:
  SignUpWebView(Passkey key);
  std::string typeName() const override { return "SignUpWebView"; }

  // Loads the bundle's "<name>.html"; nothing when the bundle has no such page.
  void loadLocalPage(const std::string& name);
};

}  // namespace app

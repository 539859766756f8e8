/*
 * Turns a web view into a transparent, fixed panel and fills it with an HTML page from the
 * application's bundle, addressed by a file URL.
 */
#include "account/SignUpWebView.h"

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace app {

SignUpWebView::SignUpWebView(Passkey key) : ui::WebView(key) {
  setOpaque(false);
  setBackgroundColor(ui::Color::clear());
  setScrollEnabled(false);
}

void SignUpWebView::loadLocalPage(const std::string& name) {
  auto path = foundation::Bundle::main().pathForResource(name, "html");
  if (!path) {
    foundation::logWarning("web", "no page {}.html in the resources", name);
    return;
  }
  // A file URL has no working directory to resolve against, so a relative resource path is made
  // absolute first.
  load(ui::URLRequest{"file://" + std::filesystem::absolute(*path).string(), 60});
}

}  // namespace app

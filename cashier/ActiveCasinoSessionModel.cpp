#include "cashier/ActiveCasinoSessionModel.h"

namespace app {

ActiveCasinoSessionModel::WebControllerFactory& ActiveCasinoSessionModel::webControllerFactory() {
  static WebControllerFactory factory;
  return factory;
}

void ActiveCasinoSessionModel::setUrl(std::optional<foundation::URL> url) {
  url_ = std::move(url);
  if (url_ && webControllerFactory()) activeWebViewController = webControllerFactory()(*url_);
}

void ActiveCasinoSessionModel::closeSession() {
  activeWebViewController.reset();
  url_.reset();
  // A copy: the owner may replace the callback from inside it.
  if (auto callback = onClosedSession) callback();
}

}  // namespace app

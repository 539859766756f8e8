#pragma once
// The payment gateway form, for a deposit or a withdrawal: the gateways of the selected
// currency (a selector row when there are two or more), the picked gateway's hint and one row
// per field, and the submit button. Amounts are typed in the currency's display units and sent
// as whole smallest units (engine/MoneyAmount.h); a text that is no such amount, or one outside
// the gateway's limits, gets its message and nothing is sent. While a request is under way the
// form sends no other; only the answer to its own kind of request clears it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cashier/gateway/GatewayTableCell.h"
#include "cashier/gateway/GatewayViewType.h"
#include "ui/BaseController.h"
#include "ui/TableViewPopup.h"
#include "platform/engine/CashierModels.h"
#include "platform/ui/TableView.h"

namespace app {

class GatewayViewController : public BaseController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using GatewaysProvider = std::function<std::vector<engine::GatewayResponseInfo>()>;
  static constexpr double kRowHeight = 70;
  static constexpr const char* kSubmitButtonId = "gateway.submit";
  static constexpr const char* kHintId = "gateway.hint";

  GatewayViewController(GatewayViewType type, GatewaysProvider gateways);
  ~GatewayViewController() override;

  const GatewayViewType type;
  GatewaysProvider gateways;
  int selectedGatewayIndex = 0;
  // The values of the fields other than the amount, by the field's key.
  std::map<std::string, std::string> hashMap;
  std::string amount;
  std::shared_ptr<TableViewPopup> popup;
  std::shared_ptr<ui::TableView> tableView;
  std::shared_ptr<ZarvoButton> submitButton;
  std::shared_ptr<LabelText> hintText;

  // The gateways of the selected currency that the settings' filter lets through.
  std::vector<engine::GatewayResponseInfo> visibleGateways() const;
  std::optional<engine::GatewayResponseInfo> selectedGateway() const;
  bool isRequestPending() const { return requestPending_; }

  void reloadForSelectedGateway();
  // The hint as the table's header, wrapped to the table's width.
  void layoutHint();
  void selectNextGateway();
  // Row 0 of the selector, or a field's row: the list of values under the row's field.
  void openPopup(int row, bool selector);
  // A picked value or a typed text for the field of the row.
  void textFieldTextChange(int row, const std::string& text);
  void tappedLink();
  void handleCurrencyChanged();
  void depositResponse(const engine::Notification& note);
  void withdrawResponse(const engine::Notification& note);
  void submitTapped();

  // ---- ui::TableViewDataSource / Delegate ----
  int numberOfSections(ui::TableView& table) override;
  int numberOfRows(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;

  // ---- BaseController ----
  void setupView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void handleOrientationChange() override;
  void localize() override;

 private:
  void validateAndSubmit(const engine::GatewayResponseInfo& gateway);
  void submitDeposit(int64_t units);
  void submitWithdrawal(int64_t units, std::optional<std::map<std::string, std::string>> bankingInfo);
  void handleGatewayResponse(const engine::Notification& note);
  void refuse(const std::string& message);
  void setRequestPending(bool pending);
  void closePopup();
  bool hasSelector() const { return visibleGateways().size() >= 2; }

  bool requestPending_ = false;
  double hintWidth_ = -1;
};

}  // namespace app

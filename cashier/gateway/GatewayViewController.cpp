#include "cashier/gateway/GatewayViewController.h"

#include <algorithm>

#include "ui/CallToActionButton.h"
#include "ui/Presenters.h"
#include "ui/platform/Design.h"
#include "platform/engine/CurrencyManager.h"
#include "platform/engine/Loggers.h"
#include "platform/foundation/Log.h"
#include "platform/engine/MoneyAmount.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace app {

namespace {

using engine::GatewayResponseInfo;

// The first web address of a text, up to the next blank.
std::optional<std::string> firstUrl(const std::string& text) {
  std::size_t best = std::string::npos;
  for (const char* scheme : {"https://", "http://"}) best = std::min(best, text.find(scheme));
  if (best == std::string::npos) return std::nullopt;
  std::size_t end = text.find_first_of(" \t\n", best);
  std::string url = text.substr(best, end == std::string::npos ? std::string::npos : end - best);
  while (!url.empty() && (url.back() == '.' || url.back() == ',' || url.back() == ')')) url.pop_back();
  return url;
}

}  // namespace

GatewayViewController::GatewayViewController(GatewayViewType kind, GatewaysProvider source)
    : type(kind), gateways(std::move(source)) {}

GatewayViewController::~GatewayViewController() { engine::debugPrintPretty("Deinit."); }

std::vector<GatewayResponseInfo> GatewayViewController::visibleGateways() const {
  std::vector<GatewayResponseInfo> out;
  if (!gateways) return out;
  const auto& setting = engine::SessionManager::shared().setting();
  int filter = setting ? static_cast<int>(foundation::jsonInt(setting->raw, "gatewayFilter", -1)) : -1;
  for (auto& g : engine::currentCurrencyGateways(gateways()))
    if (g.settingsFilter == -1 || g.settingsFilter == filter) out.push_back(std::move(g));
  return out;
}

std::optional<GatewayResponseInfo> GatewayViewController::selectedGateway() const {
  auto list = visibleGateways();
  if (list.empty()) return std::nullopt;
  // A list grown shorter since the index was chosen (a reset) shows its first gateway.
  std::size_t i = selectedGatewayIndex >= 0 && static_cast<std::size_t>(selectedGatewayIndex) < list.size()
                      ? static_cast<std::size_t>(selectedGatewayIndex)
                      : 0;
  return list[i];
}

// ---- Set-up ----

void GatewayViewController::setupView() {
  view()->setBackgroundColor(ui::Color::clear());
  hintText = ui::View::make<LabelText>();
  hintText->setAccessibilityIdentifier(kHintId);
  hintText->color(ui::Color::white()).alignment(ui::TextAlignment::center).font(design::customFont(13)).lines(0);
  hintText->setUserInteractionEnabled(true);
  auto weak = weakSelf<GatewayViewController>();
  hintText->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->tappedLink();
  }));

  tableView = ui::View::make<ui::TableView>(ui::TableViewStyle::plain);
  tableView->setAccessibilityIdentifier("gateway.table");
  tableView->registerCell(GatewayTableCell::kCellId, [] {
    return ui::View::make<GatewayTableCell>(ui::TableViewCellStyle::defaultStyle, GatewayTableCell::kCellId);
  });
  tableView->setDataSource(weakSelf<ui::TableViewDataSource>());
  tableView->setDelegate(weakSelf<ui::TableViewDelegate>());
  tableView->setBackgroundColor(ui::Color::clear());
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tableView->setContentInset({36, 0, 90, 0});
  containerView()->addSubview(tableView);
  tableView->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview();
    make.left.equalToSuperview().offset(8);
    make.right.bottom.equalToSuperview().offset(-8);
  });

  submitButton = ui::View::make<ZarvoButton>();
  submitButton->setAccessibilityIdentifier(kSubmitButtonId);
  styleAsCallToAction(*submitButton);
  submitButton->font(design::customFont(12.4)).color(ui::Color::white());
  submitButton->addTarget(weak, &GatewayViewController::submitTapped, ui::ControlEvent::touchUpInside);
  containerView()->addSubview(submitButton);
  submitButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.bottom.equalToSuperview().offset(-10);
    make.centerX.equalToSuperview();
    make.height.equalTo(50);
    make.width.equalToSuperview().multipliedBy(1 / 2.5);
  });
  localize();

  addListener(&GatewayViewController::withdrawResponse, NotificationNames::withdrawResponse);
  addListener(&GatewayViewController::depositResponse, NotificationNames::depositResponse);
  addListener(&GatewayViewController::handleCurrencyChanged, NotificationNames::currencyChanged);
}

void GatewayViewController::viewDidLoad() {
  BaseController::viewDidLoad();
  reloadForSelectedGateway();
  auto weak = weakSelf<GatewayViewController>();
  addListener(NotificationNames::cashierReset, [weak](const engine::Notification&) {
    auto self = weak.lock();
    if (!self) return;
    self->amount.clear();
    self->hashMap.clear();
    self->reloadForSelectedGateway();
  });
}

void GatewayViewController::localize() {
  if (submitButton)
    submitButton->setTitle(engine::clean(type == GatewayViewType::deposit ? "LABEL.DEPOSIT" : "TEXT.WITHDRAW"));
}

void GatewayViewController::handleOrientationChange() {
  closePopup();
  if (tableView) tableView->reloadData();
}

void GatewayViewController::handleCurrencyChanged() {
  selectedGatewayIndex = 0;
  reloadForSelectedGateway();
}

void GatewayViewController::reloadForSelectedGateway() {
  amount.clear();
  hashMap.clear();
  if (!tableView) return;
  auto gateway = selectedGateway();
  if (gateway) {
    std::string hint = engine::current(gateway->hint);
    hintText->setText(hint);
    submitButton->setHidden(!gateway->showsSubmit);
  }
  tableView->reloadData();
  layoutHint();
}

void GatewayViewController::layoutHint() {
  if (!tableView || !hintText) return;
  if (hintText->text().empty()) {
    tableView->setTableHeaderView(nullptr);
    return;
  }
  double width = std::max(40.0, tableView->bounds().width() - 40);
  hintText->setPreferredMaxLayoutWidth(width);
  ui::Size size = hintText->sizeThatFits({width, 0});
  hintText->setFrame({hintText->frame().minX(), hintText->frame().minY(), width, size.height + 16});
  tableView->setTableHeaderView(hintText);
  hintWidth_ = tableView->bounds().width();
}

void GatewayViewController::viewDidLayoutSubviews() {
  BaseController::viewDidLayoutSubviews();
  // The hint wraps to the table's width, known only once it is laid out.
  if (tableView && tableView->bounds().width() != hintWidth_) layoutHint();
}

void GatewayViewController::selectNextGateway() {
  auto count = static_cast<int>(visibleGateways().size());
  if (count == 0) return;
  selectedGatewayIndex = (selectedGatewayIndex + 1) % count;
  reloadForSelectedGateway();
}

void GatewayViewController::tappedLink() {
  if (auto url = firstUrl(hintText ? hintText->text() : std::string()))
    if (auto parsed = foundation::URL::parse(*url)) ui::Application::shared().open(*parsed);
}

// ---- Rows ----

int GatewayViewController::numberOfSections(ui::TableView&) { return hasSelector() ? 2 : 1; }

int GatewayViewController::numberOfRows(ui::TableView&, int section) {
  auto gateway = selectedGateway();
  if (!gateway) return 0;
  if (hasSelector() && section == 0) return 1;
  return static_cast<int>(gateway->fieldsObjects.size());
}

std::optional<double> GatewayViewController::heightForRow(ui::TableView&, ui::IndexPath) { return kRowHeight; }

std::shared_ptr<ui::TableViewCell> GatewayViewController::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
  auto cell =
      std::dynamic_pointer_cast<GatewayTableCell>(table.dequeueReusableCell(GatewayTableCell::kCellId, indexPath));
  auto gateway = selectedGateway();
  if (!cell || !gateway) return cell;
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  auto& field = *cell->textField->textField();
  auto weak = weakSelf<GatewayViewController>();
  if (cell->editingAction) field.removeAction(*cell->editingAction);
  cell->editingAction.reset();
  if (hasSelector() && indexPath.section == 0) {
    cell->setAccessibilityIdentifier("gateway.selector");
    field.setPlaceholder(engine::current(gateway->displayName));
    field.setText("");
    field.setEnabled(false);
    cell->arrowImage->setHidden(false);
    cell->arrowImage->tapAction = [weak] {
      if (auto self = weak.lock()) self->openPopup(0, true);
    };
    cell->setDescriptionText("");
    return cell;
  }
  int row = indexPath.row;
  const auto& item = gateway->fieldsObjects[static_cast<std::size_t>(row)];
  cell->setAccessibilityIdentifier("gateway.field." + (item.isAmount ? std::string("amount") : item.key));
  auto currency = engine::SessionManager::shared().selectedCurrency();
  if (item.inputType == "number")
    field.setKeyboardType(currency && currency->decimalPlaces > 0 ? ui::KeyboardType::decimalPad
                                                                  : ui::KeyboardType::numberPad);
  else
    field.setKeyboardType(ui::KeyboardType::default_);
  field.setPlaceholder(engine::current(item.label));
  bool presets = !item.valueStrings.empty();
  field.setEnabled(!presets);
  cell->arrowImage->setHidden(!presets);
  if (presets)
    cell->arrowImage->tapAction = [weak, row] {
      if (auto self = weak.lock()) self->openPopup(row, false);
    };
  else
    cell->arrowImage->tapAction = nullptr;
  field.setTag(row);
  if (item.isAmount) {
    field.setText(amount);
  } else {
    auto it = hashMap.find(item.key);
    field.setText(it == hashMap.end() ? std::string() : it->second);
  }
  cell->editingAction = field.addAction(ui::ControlEvent::editingChanged, [weak](ui::Control& sender) {
    auto self = weak.lock();
    auto* text = dynamic_cast<ui::TextField*>(&sender);
    if (self && text) self->textFieldTextChange(text->tag(), text->text());
  });
  cell->setDescriptionText("");
  return cell;
}

void GatewayViewController::closePopup() {
  if (!popup) return;
  popup->setAlpha(0);
  popup->removeFromSuperview();
  popup.reset();
}

void GatewayViewController::openPopup(int row, bool selector) {
  auto gateway = selectedGateway();
  if (!gateway || !tableView) return;
  engine::GatewayFieldItem item;
  if (selector) {
    std::vector<std::string> names;
    for (const auto& g : visibleGateways()) names.push_back(engine::current(g.displayName));
    item = engine::GatewayFieldItem::createForGateways(std::move(names));
  } else {
    if (row < 0 || static_cast<std::size_t>(row) >= gateway->fieldsObjects.size()) return;
    item = gateway->fieldsObjects[static_cast<std::size_t>(row)];
  }
  ui::IndexPath path{selector ? 0 : (hasSelector() ? 1 : 0), selector ? 0 : row};
  ui::Rect anchor = tableView->rectForRow(path);
  if (auto cell = std::dynamic_pointer_cast<GatewayTableCell>(tableView->cellForRow(path)))
    anchor = cell->textField->convertRectTo(cell->textField->bounds(), nullptr);
  closePopup();
  popup = ui::View::make<TableViewPopup>(item.valueStrings, TablePopupType::withdrawPopup);
  auto weak = weakSelf<GatewayViewController>();
  auto values = item.valueStrings;
  popup->presentFrom(anchor, [weak, selector, row, values](std::optional<int> picked) {
    auto self = weak.lock();
    if (!self || !picked || *picked < 0 || static_cast<std::size_t>(*picked) >= values.size()) return;
    if (selector) {
      self->selectedGatewayIndex = *picked;
      self->reloadForSelectedGateway();
    } else {
      self->textFieldTextChange(row, values[static_cast<std::size_t>(*picked)]);
      self->tableView->reloadData();
    }
  });
}

void GatewayViewController::textFieldTextChange(int row, const std::string& text) {
  auto gateway = selectedGateway();
  if (!gateway || row < 0 || static_cast<std::size_t>(row) >= gateway->fieldsObjects.size()) return;
  const auto& item = gateway->fieldsObjects[static_cast<std::size_t>(row)];
  if (item.isAmount)
    amount = text;
  else
    hashMap[item.key] = text;
}

// ---- Submission ----

void GatewayViewController::refuse(const std::string& message) {
  engine::UIMessageDisplayer::shared().showPopupWithTitle(engine::clean("TEXT.ERROR"), message,
                                                          engine::MessageAction{"OK", false, {}}, false);
}

void GatewayViewController::setRequestPending(bool pending) {
  requestPending_ = pending;
  if (submitButton) submitButton->setEnabled(!pending);
}

void GatewayViewController::submitTapped() {
  auto gateway = selectedGateway();
  if (!gateway) return;
  // One request at a time: a second press would pay twice.
  if (requestPending_) return;
  const auto& user = engine::SessionManager::shared().currentUser();
  if (user && user->isProfileComplete) {
    validateAndSubmit(*gateway);
    return;
  }
  presentProfileUpdateRequiredAlert(false, [] { presentCashier(); });
}

void GatewayViewController::validateAndSubmit(const GatewayResponseInfo& gateway) {
  if (gateway.externalURL && !gateway.externalURL->empty() && gateway.externalURL->find("http") != std::string::npos) {
    engine::postNotification(NotificationNames::openUrl, *gateway.externalURL);
    return;
  }
  std::optional<std::map<std::string, std::string>> bankingInfo;
  if (!hashMap.empty()) bankingInfo = hashMap;
  bool hasAmountField =
      std::any_of(gateway.fieldsObjects.begin(), gateway.fieldsObjects.end(), [](const auto& f) { return f.isAmount; });
  const bool deposit = type == GatewayViewType::deposit;
  auto currency = engine::SessionManager::shared().selectedCurrency();
  if (!currency) {
    foundation::logWarning("cashier", "no selected currency: nothing is sent");
    return;
  }
  int64_t units = 0;
  if (hasAmountField) {
    auto parsed = engine::parseTypedAmount(amount, *currency);
    if (auto* error = std::get_if<engine::AmountError>(&parsed)) {
      if (*error == engine::AmountError::empty)
        refuse(engine::clean(deposit ? "TEXT.DEPOSITAMOUNTTOOSMALL" : "LABEL.WITHDRAWAMOUNT"));
      else
        refuse(engine::clean(engine::amountErrorKey(*error)));
      return;
    }
    units = std::get<int64_t>(parsed);
    const auto& money = engine::CurrencyManager::manager();
    if (gateway.minAmount > 0 && units < gateway.minAmount) {
      refuse(engine::amountLimitMessage("CASHIER.AMOUNT.BELOW_MIN", money.format(gateway.minAmount, *currency)));
      return;
    }
    if (gateway.maxAmount > 0 && units > gateway.maxAmount) {
      refuse(engine::amountLimitMessage("CASHIER.AMOUNT.ABOVE_MAX", money.format(gateway.maxAmount, *currency)));
      return;
    }
  }
  if (deposit)
    submitDeposit(units);
  else
    submitWithdrawal(units, std::move(bankingInfo));
}

void GatewayViewController::submitDeposit(int64_t units) {
  auto gateway = selectedGateway();
  auto currency = engine::SessionManager::shared().selectedCurrency();
  if (!gateway || !currency) return;
  int64_t perUnit = engine::unitsPerTypedUnit(*currency);
  if (perUnit >= 1001 && units / perUnit >= 10000001) {
    refuse(engine::clean("TEXT.AMOUNTTOBIG"));
    return;
  }
  setRequestPending(true);
  engine::Socket::shared().deposit(units, gateway->identifier, "", currency->id);
}

void GatewayViewController::submitWithdrawal(int64_t units, std::optional<std::map<std::string, std::string>> info) {
  auto gateway = selectedGateway();
  auto currency = engine::SessionManager::shared().selectedCurrency();
  if (!gateway || !currency) return;
  if (engine::SessionManager::shared().selectedCurrencyAvailableUnits() < units) {
    refuse(engine::clean("LABEL.NOTENOUGHFUNDS"));
    return;
  }
  for (const auto& f : gateway->fieldsObjects) {
    if (!f.isMandatory || f.isAmount) continue;
    // A field typed in and emptied again holds an empty text: that is no value either.
    auto it = hashMap.find(f.key);
    if (it == hashMap.end() || it->second.find_first_not_of(" \t") == std::string::npos) {
      refuse(engine::current(f.label) + " is mandatory.");
      return;
    }
  }
  setRequestPending(true);
  engine::Socket::shared().withdraw(units, info, gateway->identifier, currency->id);
}

void GatewayViewController::depositResponse(const engine::Notification& note) {
  if (type == GatewayViewType::deposit) handleGatewayResponse(note);
}

void GatewayViewController::withdrawResponse(const engine::Notification& note) {
  if (type == GatewayViewType::withdraw) handleGatewayResponse(note);
}

void GatewayViewController::handleGatewayResponse(const engine::Notification& note) {
  // Another form's request (the lobby's deposit tab, say) is not this one's to answer.
  if (!requestPending_) return;
  setRequestPending(false);
  const auto* answer = note.objectAs<foundation::Json>();
  if (!answer || !answer->is_object()) return;
  const foundation::Json* code = foundation::jsonMember(*answer, engine::protocol::cashier::kErrorCode);
  if (code && code->is_number()) return;
  amount.clear();
  hashMap.clear();
  if (tableView) tableView->reloadData();
}

}  // namespace app

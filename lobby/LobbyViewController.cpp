#include "lobby/LobbyViewController.h"

#include <fmt/format.h>

#include "ui/platform/Design.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableViewCell.h"

namespace app {

namespace {

constexpr const char* kCell = "lobby.row";
constexpr engine::LobbyGameModel kSections[] = {engine::LobbyGameModel::ring, engine::LobbyGameModel::sitAndGo,
                                                engine::LobbyGameModel::tournament};
constexpr const char* kSectionKeys[] = {"BUTTON.RINGGAMES", "BUTTON.SITNGO", "BUTTON.TOURNEY"};

// Amounts come in the smallest unit of the currency.
std::string money(int64_t cents) {
  if (cents % 100 == 0) return fmt::format("{}", cents / 100);
  return fmt::format("{:.2f}", static_cast<double>(cents) / 100.0);
}

std::string detailOf(const engine::LobbyTable& table) {
  if (table.gameType == static_cast<int>(engine::LobbyGameType::ring))
    return fmt::format("{}/{}   {}/{}", money(table.smallBlind), money(table.bigBlind), table.seatedPlayers,
                       table.seatCount);
  return fmt::format("{}+{}   {}", money(table.buyIn), money(table.entryFee), table.seatedPlayers);
}

}  // namespace

LobbyViewController::LobbyViewController(std::shared_ptr<LobbyModel> model) : model_(std::move(model)) {}

void LobbyViewController::setupView() {
  auto& root = *containerView();
  root.setBackgroundColor(design::Colors::secondaryBackgroundColor());

  auto strip = ui::View::make<ui::StackView>();
  strip->setAxis(layout::Axis::horizontal);
  strip->setSpacing(8);
  auto weak = weakSelf<LobbyViewController>();
  for (std::size_t i = 0; i < std::size(kSections); ++i) {
    auto button = ui::View::make<ui::Button>();
    button->setAccessibilityIdentifier(fmt::format("lobby.section.{}", i));
    button->setTitleFont(customBoldFont(14));
    button->setContentEdgeInsets({8, 16, 8, 16});
    cornerRadiusIfApplicable(*button, 8);
    button->addAction(ui::ControlEvent::touchUpInside, [weak, i](ui::Control&) {
      if (auto self = weak.lock()) self->selectGameModel(kSections[i]);
    });
    sectionButtons_.push_back(button);
    strip->addArrangedSubview(button);
  }
  root.addSubview(strip);
  strip->makeConstraints([](layout::ConstraintMaker& make) { make.top.left.equalToSuperview().offset(16); });

  tableView_ = ui::View::make<ui::TableView>();
  tableView_->setAccessibilityIdentifier("lobby.tables");
  tableView_->setBackgroundColor(design::Colors::secondaryBackgroundColor());
  tableView_->setRowHeight(52);
  tableView_->registerCell(kCell, [] {
    auto cell = ui::View::make<ui::TableViewCell>(ui::TableViewCellStyle::value1, kCell);
    cell->setBackgroundColor(design::Colors::tertiaryBackgroundColor());
    cell->textLabel()->setFont(customBoldFont(15));
    cell->textLabel()->setTextColor(design::Colors::primaryText());
    cell->detailTextLabel()->setFont(customFont(14));
    cell->detailTextLabel()->setTextColor(design::Colors::secondaryText());
    return cell;
  });
  tableView_->setDataSource(weakSelf<ui::TableViewDataSource>());
  tableView_->setDelegate(weakSelf<ui::TableViewDelegate>());
  root.addSubview(tableView_);
  // The selected row's showcases beside the list.
  segmentContainerView_ = ui::View::make<LobbySectionContainerView>();
  segmentContainerView_->setAccessibilityIdentifier("lobby.sections");
  root.addSubview(segmentContainerView_);
  segmentContainerView_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(strip->bottomAnchor()).offset(12);
    make.right.equalToSuperview().inset(12);
    make.width.equalTo(kSectionContainerWidth);
    make.bottom.equalToSuperview().inset(12);
  });
  tableView_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(strip->bottomAnchor()).offset(12);
    make.left.bottom.equalToSuperview();
    make.right.equalTo(segmentContainerView_->leftAnchor()).offset(-8);
  });

  emptyLabel_ = ui::View::make<LabelText>();
  emptyLabel_->setAccessibilityIdentifier("lobby.empty");
  emptyLabel_->setFont(customFont(16));
  emptyLabel_->setTextColor(design::Colors::inactiveText());
  root.addSubview(emptyLabel_);
  emptyLabel_->makeConstraints([&](layout::ConstraintMaker& make) { make.center.equalTo(tableView_); });

  model_->reloadTableSubject.publisher()
      .sink([weak] {
        if (auto self = weak.lock()) self->reloadList();
      })
      .store(cancellables_);
  // Live seats and rows and the skin keep reaching the lobby while another screen covers it.
  for (auto name : {NotificationNames::liveLobbyRingSelectedUpdated, NotificationNames::skinSettingsReceived,
                    NotificationNames::liveLobbyRingUpdated})
    notificationsNeededWhenNotFocused().push_back(name);
  model_->updateSelectedTable = [weak](const LobbyRow& row) {
    if (auto self = weak.lock()) self->segmentContainerView_->setTable(row);
  };
  model_->onOpenActiveTable = [](const ActiveTableModel& table) { startSceneWith(table.tableID); };
  localize();
  // The first rows of the kind shown.
  selectGameModel(selected_);
}

void LobbyViewController::localize() {
  for (std::size_t i = 0; i < sectionButtons_.size(); ++i) sectionButtons_[i]->setTitle(engine::clean(kSectionKeys[i]));
  if (emptyLabel_) emptyLabel_->setText(engine::clean("LABEL.NODATA"));
}

void LobbyViewController::viewWillAppear(bool animated) {
  BaseController::viewWillAppear(animated);
  model_->lobbyWillAppear();
  openPendingTournamentTable();
  model_->filterTables();
}

void LobbyViewController::selectGameModel(engine::LobbyGameModel gameModel) {
  selected_ = gameModel;
  engine::PokerFilters::shared().gameModel = gameModel;
  model_->requestLobbyTables();
  model_->currentGameModeSubject.send(gameModel);
  showSelectedSection();
}

void LobbyViewController::showSelectedSection() {
  for (std::size_t i = 0; i < sectionButtons_.size(); ++i) {
    bool on = kSections[i] == selected_;
    sectionButtons_[i]->setSelected(on);
    sectionButtons_[i]->setBackgroundColor(on ? design::Colors::accentGradientFrom()
                                              : design::Colors::tertiaryBackgroundColor());
    sectionButtons_[i]->setTitleColor(on ? design::Colors::primaryText() : design::Colors::secondaryText());
  }
}

void LobbyViewController::handleOrientationChange() {
  reloadList();
  view()->setNeedsLayout();
}

void LobbyViewController::reloadList() {
  if (!tableView_) return;
  tableView_->reloadData();
  emptyLabel_->setHidden(!model_->dataSourceToShow().empty());
}

int LobbyViewController::numberOfRows(ui::TableView&, int) {
  return static_cast<int>(model_->dataSourceToShow().size());
}

std::shared_ptr<ui::TableViewCell> LobbyViewController::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCell(kCell, indexPath);
  const auto& rows = model_->dataSourceToShow();
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return cell;
  const auto& table = *rows[indexPath.row];
  cell->textLabel()->setText(table.name);
  cell->detailTextLabel()->setText(detailOf(table));
  return cell;
}

void LobbyViewController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  const auto& rows = model_->dataSourceToShow();
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return;
  // Until the lobby list with its double click takes over, a click selects and opens.
  const LobbyRow row = rows[indexPath.row];
  model_->setSelectedLobbyID(row->id);
  if (engine::PokerFilters::shared().gameModel == engine::LobbyGameModel::ring)
    openLobbyTable(*row);
  else
    openTournament(*row);
}

}  // namespace app

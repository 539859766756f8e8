/*
 * Loads a list of hands from the repository and draws it as a table of cards. The first appearance
 * starts the load, whose answer lands in the published values; body observes these and picks the
 * spinner, the error or the table. HandRows outlives the single body calls and feeds the table
 * from its own copy of the hands. A tap travels from the card through HandRows to select and on to
 * the callback given at creation. The object must be owned by a shared_ptr, since both loading and
 * drawing call shared_from_this.
 */
#include "handhistory/HandListViewV2.h"

#include "handhistory/HandHistoryStyle.h"
#include "platform/declarative/Elements.h"
#include "platform/design/Fonts.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/SkinImages.h"
#include "platform/ui/TableView.h"
#include "ui/SwiftUITableViewCell.h"
#include "ui/TwoColorLabelView.h"

namespace handhistory {

using namespace declarative;
using engine::HandHistoryDates;

// The table's source: the hands as the list holds them, one card per row.
class HandRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr const char* kCell = "handRow";
  // Replaced only in the table's update step, right before reloadData, so the row count the table
  // asks for matches the cards it builds.
  std::vector<HandDTO> hands;
  std::function<void(int64_t)> select;

  int numberOfRows(ui::TableView&, int) override { return static_cast<int>(hands.size()); }
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override { return HandListViewV2::kRowHeight; }
  // Each dequeued cell is given a new row value with its own copy of the hand and of the tap
  // handler. A row past the end gets its cell back unconfigured.
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override {
    using Cell = app::SwiftUITableViewCell<Padded>;
    auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(kCell, path));
    if (cell && path.row < static_cast<int>(hands.size()))
      cell->configure(Padded{HandListRowView{hands[static_cast<std::size_t>(path.row)], select}});
    return cell;
  }

 private:
  // A card with the list's spacing under it.
  struct Padded {
    HandListRowView row;
    // The gap is part of the row: of the 172 points of kRowHeight, 8 go under the card and 164 are
    // left for it.
    Node body() const { return row.body().padding(Edge::bottom, 8); }
  };

 public:
  // Has to run before the table asks for its first cell, because cellForRow dequeues by the same
  // identifier. The cell type registered here must also be the one cellForRow casts to, or the
  // cast yields null.
  static void registerCell(ui::TableView& table) {
    table.registerCell(kCell, [] {
      return ui::View::make<app::SwiftUITableViewCell<Padded>>(ui::TableViewCellStyle::defaultStyle, kCell);
    });
  }
};

// Reads the server's text with one formatter and writes it with another. Text that cannot be read
// gives the fixed words instead of an error.
std::string HandListRowView::formattedDate(const std::string& serverText) {
  auto date = HandHistoryDates::serverLongStringFormatter().date(serverText);
  if (!date) return "Invalid Date";
  return HandHistoryDates::localFormatter3().string(*date);
}

std::string HandListRowView::amountText(int64_t amount) const {
  auto currency = engine::Currency::withId(hand.currencyId);
  // The cast comes before the division, so the fraction survives: with a divider of 100, an amount
  // of 1250 becomes 12.5 and not 12.
  double value = static_cast<double>(amount) / currency.effectiveDivider();
  return engine::CurrencyDisplayer::display(value, engine::CurrencyDisplayer::configuration(currency));
}

Node HandListRowView::body() const {
  std::vector<Node> cards;
  for (const auto& card : engine::CardParser::parseCards(hand.cards))
    cards.push_back(Image(card.getCardImage(true)).resizable().scaledToFit().frame(32, 48).id(card.toString()));
  auto label = [](const std::string& one, const std::string& two) {
    return app::TwoColorLabelView{one, two, style::secondaryText(), ui::Color::white()}.body();
  };
  // The handler outlives this row value, which may be a temporary, so it takes copies of the
  // callback and the id and does not capture this.
  auto tap = onSelectHandId;
  int64_t id = hand.id;
  // The colour of the result follows the undivided amount: 1 or more takes the win colour, while 0
  // and negative amounts take the loss colour.
  return VStack(HorizontalAlignment::center, 8,
                {HStack(VerticalAlignment::center, 8,
                        {Text("# " + std::to_string(hand.id))
                             .font(design::customBoldFont(17))
                             .foregroundColor(ui::Color::white()),
                         Spacer(),
                         Text(formattedDate(hand.date)).font(style::caption()).foregroundColor(ui::Color::white())}),
                 HStack(VerticalAlignment::center, 8,
                        {Image("lobby_play").resizable().scaledToFit().frame(34, 34), HStack(8, std::move(cards)),
                         Spacer()}),
                 Divider(),
                 HStack(VerticalAlignment::center, 12,
                        {Text(amountText(hand.result)).foregroundColor(hand.result >= 1 ? style::win() : style::loss()),
                         label("Main Pot", amountText(hand.mainPot)), label("Winner", hand.winner), Spacer()})
                     .font(style::caption())})
      .font(style::body())
      .padding(18)
      .background(style::cardBackground())
      .cornerRadius(12)
      .onTapGesture([tap, id] {
        if (tap) tap(id);
      });
}

std::shared_ptr<HandListViewV2> HandListViewV2::make(std::shared_ptr<engine::HandHistoryRepository> repository,
                                                     HandListType type, OnSelectHandId onSelectHandId) {
  return std::make_shared<HandListViewV2>(std::move(repository), std::move(type), std::move(onSelectHandId));
}

HandListViewV2::HandListViewV2(std::shared_ptr<engine::HandHistoryRepository> repository, HandListType type,
                               OnSelectHandId onSelectHandId)
    : repository_(std::move(repository)), type_(std::move(type)), onSelectHandId_(std::move(onSelectHandId)) {
  publishes(hands, loading, error);
}

// A limit of 10 reads "Last 10 hands"; a session shows the name it was created with.
std::string HandListViewV2::title() const {
  return type_.kind == HandListType::Kind::limit ? "Last " + std::to_string(type_.value) + " hands" : type_.name;
}

void HandListViewV2::appeared() {
  // The flag is set before the load begins, so coming back to the screen starts no second request,
  // whether the first is still running, has succeeded or has failed.
  if (didLoad_) return;
  didLoad_ = true;
  loadHands();
}

void HandListViewV2::loadHands() {
  loading.set(true);
  error.set(std::nullopt);
  using Request = engine::HandHistoryRepository::HandSessionRequestType;
  auto request =
      type_.kind == HandListType::Kind::session ? Request::session(type_.value) : Request::latest(type_.value);
  // The callback holds the list strongly, so the object lives until the answer has been stored
  // even if the screen has closed by then.
  repository_->getSessionHands(request, [self = shared_from_this()](auto result) {
    if (auto* list = std::get_if<std::vector<HandDTO>>(&result))
      self->hands.set(std::move(*list));
    else
      self->error.set(std::get<engine::HandHistoryRepository::Error>(result).localizedDescription);
    // Cleared last. If it went false before the result was stored, body could draw an empty table
    // for a moment ahead of the hands or the error.
    self->loading.set(false);
  });
}

void HandListViewV2::select(int64_t id) const {
  if (onSelectHandId_) onSelectHandId_(id);
}

Node HandListViewV2::body() {
  observe(*this);
  std::weak_ptr<HandListViewV2> weak = shared_from_this();
  Node content;
  // Loading wins over an error, and an error over the table. Before the first load neither is set,
  // so the first pass draws the table without rows.
  if (loading.get()) {
    content = VStack(8, {ProgressView(), Text("Loading hands...")});
  } else if (error.get()) {
    content = Text("Error: " + *error.get());
  } else {
    // rows_ belongs to this object and keeps the handler, so a strong capture here would make the
    // object own itself.
    auto select = [weak](int64_t id) {
      if (auto self = weak.lock()) self->select(id);
    };
    // The table is tied to this source when it is made. Keeping one source across body calls means
    // that later hands reach the table already on screen.
    if (!rows_) rows_ = std::make_shared<HandRows>();
    rows_->select = select;
    auto source = rows_;
    auto list = ViewRepresentable(
        [source] {
          auto table = ui::View::make<ui::TableView>(ui::TableViewStyle::plain);
          table->setBackgroundColor(ui::Color::clear());
          table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
          table->setShowsVerticalScrollIndicator(true);
          HandRows::registerCell(*table);
          // Shares ownership with source while pointing at its data source base, so the rows live
          // as long as such a pointer is held.
          table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(source, source.get()));
          table->setDelegate(std::shared_ptr<ui::TableViewDelegate>(source, source.get()));
          return std::static_pointer_cast<ui::View>(table);
        },
        [source, shown = hands.get()](ui::View& v) {
          // body also runs for changes other than the hands. An equal list ends here and spares
          // the table a reload.
          if (source->hands == shown) return;
          source->hands = shown;
          static_cast<ui::TableView&>(v).reloadData();
        });
    content = VStack(HorizontalAlignment::center, 0,
                     {Text(title())
                          .font(style::title())
                          .frame(FrameSpec{.maxWidth = 1e9, .alignment = Alignment::leading()})
                          .padding(18),
                      list.frame(FrameSpec{.maxWidth = 1e9, .maxHeight = 1e9}).padding(Edge::horizontal, 16)});
  }
  // The appearance handler sits on the outer stack and not on the content, which is swapped as
  // loading goes on.
  return VStack({content}).foregroundColor(ui::Color::white()).onAppear([weak] {
    if (auto self = weak.lock()) self->appeared();
  });
}

}  // namespace handhistory

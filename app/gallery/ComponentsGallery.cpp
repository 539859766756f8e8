#include "app/gallery/ComponentsGallery.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/declarative/Elements.h"
#include "platform/declarative/Gradients.h"
#include "platform/declarative/HostingView.h"
#include "platform/declarative/Observation.h"
#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/Published.h"
#include "platform/viewlayer/LayoutHelpers.h"
#include "ui/CallToActionButton.h"
#include "ui/CarouselView.h"
#include "ui/CircularProgressView.h"
#include "ui/GenericTableStructureCell.h"
#include "ui/MultiColorLabel.h"
#include "ui/MultiHorizontalLabelView.h"
#include "ui/MultiLabelHeaderView.h"
#include "ui/NumberAnimator.h"
#include "ui/PrimaryButtonStyle.h"
#include "ui/SelectableSectionView.h"
#include "ui/TwoColorLabelView.h"
#include "ui/platform/Design.h"

namespace app {
namespace {

using namespace declarative;
using engine::clean;

constexpr double kPaneWidth = 540, kPaneHeight = 760;

std::shared_ptr<ui::View> makePane(const char* identifier) {
  auto pane = ui::View::make<ui::View>();
  pane->setAccessibilityIdentifier(identifier);
  pane->setBackgroundColor(design::Colors::primaryBackgroundColor());
  pane->setFrame({0, 0, kPaneWidth, kPaneHeight});
  return pane;
}

std::shared_ptr<LabelText> heading(const std::string& text) {
  auto label = ui::View::make<LabelText>(text);
  label->setFont(AppFont::customBoldFont(12));
  label->setTextColor(design::Colors::secondaryText());
  return label;
}

// Views stacked from the top of the pane, each with its height, below a heading.
class Column {
 public:
  explicit Column(ui::View& pane) : pane_(pane) {}
  void section(const std::string& title) { add(heading(title), 18, top_ == kMargin ? 0 : 14); }
  void add(std::shared_ptr<ui::View> view, double height, double gap = 6) {
    pane_.addSubview(view);
    double y = top_ + gap;
    view->makeConstraints([&](layout::ConstraintMaker& make) {
      make.top.equalToSuperview().offset(y);
      make.left.equalToSuperview().offset(kMargin);
      make.right.equalToSuperview().offset(-kMargin);
      make.height.equalTo(height);
    });
    top_ = y + height;
  }

 private:
  static constexpr double kMargin = 20;
  ui::View& pane_;
  double top_ = kMargin;
};

struct Card {
  int id;
  std::string title;
  std::string prize;
};

}  // namespace

std::shared_ptr<ui::View> makeRowsComponentsPane() {
  auto pane = makePane(kComponentsRowsPane);
  Column column(*pane);

  column.section("PERCENTAGE LABEL ROWS: 10 / 40 / 30 / 20");
  auto header = ui::View::make<MultiLabelHeaderView>();
  header->multiLabelView->setLabels(ScalingLabelConfig::make(
      {clean("TEXT.RANK"), clean("LABEL.PLAYERNAME"), clean("LABEL.STACK"), clean("LABEL.PRIZE")}, {10, 40, 30, 20},
      ui::TextAlignment::center));
  for (auto& l : header->multiLabelView->currentLabels()) l->setTextColor(ui::Color::white());
  column.add(header, 30);
  const std::vector<std::vector<std::string>> players{{"1", "Aurora", "48,200", "$1,200"},
                                                      {"2", "Boreas", "31,750", "$720"},
                                                      {"3", "Cassiopeia", "22,010", "$480"},
                                                      {"4", "Draco", "9,640", "$240"}};
  for (std::size_t i = 0; i < players.size(); ++i) {
    auto row = ui::View::make<MultiHorizontalLabelView>();
    row->setBackgroundColor(i % 2 ? design::Colors::secondaryBackgroundColor()
                                  : design::Colors::tertiaryBackgroundColor());
    row->setLabels(ScalingLabelConfig::make(players[i], {10, 40, 30, 20}, ui::TextAlignment::center));
    for (auto& l : row->currentLabels()) l->setTextColor(design::Colors::primaryText());
    column.add(row, 28, i == 0 ? 0 : 2);
  }

  column.section("STRUCTURE CELLS: EVENLY SPACED, CENTRED AND LEFT-ALIGNED");
  const std::vector<std::vector<std::string>> levels{{clean("LABEL.LEVEL"), clean("LABEL.BLINDS"), clean("LABEL.ANTE")},
                                                     {"1", "25 / 50", "0"},
                                                     {"2", "50 / 100", "10"}};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    auto cell = ui::View::make<GenericTableStructureCell>(ui::TableViewCellStyle::defaultStyle, "structure");
    cell->setBackgroundColor(design::Colors::secondaryBackgroundColor());
    cell->setStrings(levels[i]);
    for (auto& l : cell->multiLabelStackView->currentLabels())
      l->setTextColor(i == 0 ? design::Colors::secondaryText() : design::Colors::primaryText());
    column.add(cell, 32, i == 0 ? 0 : 2);
  }
  auto left = ui::View::make<GenericTableStructureCell>(ui::TableViewCellStyle::defaultStyle, "structure");
  left->setBackgroundColor(design::Colors::tertiaryBackgroundColor());
  left->setAlignment(ui::TextAlignment::left);
  left->setStringValues(ScalingLabelConfig::make({"3", "75 / 150", "15"}, {20, 50, 30}, ui::TextAlignment::left));
  for (auto& l : left->multiLabelStackView->currentLabels()) l->setTextColor(design::Colors::primaryText());
  column.add(left, 32, 2);

  column.section("COLOURED LABELS");
  auto points = ui::View::make<MultiColorLabel>(design::Colors::secondaryText(), design::Colors::accentText());
  points->setText("Your points:", "1,250");
  column.add(points, 22);
  auto lines = HostingView::make([] {
    return VStack(HorizontalAlignment::leading, 4,
                  {TwoColorLabelView{"Hands", "124", design::Colors::secondaryText(), ui::Color::white()}.body(),
                   TwoColorLabelView{"Result", "+35.20", design::Colors::secondaryText(), ui::Color::rgb(90, 200, 110)}
                       .body()})
        .font(AppFont::customFont(14))
        .frame(FrameSpec{.maxWidth = infinity, .alignment = Alignment::leading()});
  });
  column.add(lines, 44);

  column.section("SECTION STRIP: SHARED WIDTH, THEN SCROLLING");
  struct Section {
    int id;
    std::string title;
  };
  static runloop::Published<int> selectedShared{1}, selectedScrolling{0};
  auto strips = HostingView::make([] {
    const std::vector<Section> few{
        {0, clean("BUTTON.SITNGO")}, {1, clean("BUTTON.SPINNGO")}, {2, clean("TITLE.CASINO")}};
    std::vector<Section> many;
    for (int i = 0; i < 9; ++i) many.push_back({i, fmt::format("{} {}", clean("LABEL.LEVEL"), i + 1)});
    auto id = [](const Section& s) { return s.id; };
    auto title = [](const Section& s) { return s.title; };
    observe(selectedShared);
    observe(selectedScrolling);
    return VStack(0,
                  {SelectableSectionView<Section, int>{false, few, id, bind(selectedShared), title}.body(), Divider(),
                   SelectableSectionView<Section, int>{true, many, id, bind(selectedScrolling), title}.body()})
        .background(design::Colors::secondaryBackgroundColor());
  });
  column.add(strips, 96);
  return pane;
}

std::shared_ptr<ui::View> makeCarouselComponentsPane() {
  auto pane = makePane(kComponentsCarouselPane);
  Column column(*pane);

  column.section("CAROUSEL: DRAG SIDEWAYS");
  static runloop::Published<int> activeCard{2};
  auto carousel = HostingView::make([] {
    std::vector<Card> cards;
    const ui::Color accent = design::Colors::accentText();
    for (int i = 0; i < 5; ++i)
      cards.push_back({i, fmt::format("{} {}", clean("BUTTON.SPINNGO"), i + 1), fmt::format("${}", (i + 1) * 250)});
    CarouselView<Card, int> view;
    view.items = cards;
    view.id = [](const Card& c) { return c.id; };
    view.allowChangingIndex = true;
    view.content = [accent](const Card& c) {
      return VStack(6, {Text(c.title).font(AppFont::customBoldFont(16)).foregroundColor(ui::Color::white()),
                        Text(c.prize).font(AppFont::customBoldFont(26)).foregroundColor(accent)})
          .frame(150, 190)
          .background(
              LinearGradient({design::Colors::tertiaryBackgroundColor(), design::Colors::secondaryBackgroundColor()}))
          .cornerRadius(14)
          .overlay(RoundedRectangle(14).stroke(design::Colors::linesDividers(), 1));
    };
    view.activeItemBinding = bind(activeCard);
    view.internalActiveItemID = 2;
    return VStack(10, {view.body(), Text(fmt::format("{} {}", clean("LABEL.PRIZE"), observe(activeCard) + 1))
                                        .font(AppFont::customFont(13))
                                        .foregroundColor(design::Colors::secondaryText())})
        .frame(FrameSpec{.maxWidth = infinity, .maxHeight = infinity});
  });
  column.add(carousel, 250);

  column.section("PROGRESS RINGS AND A NUMBER COUNTING UP");
  auto counter = std::make_shared<runloop::Published<double>>(0.0);
  auto animator = std::make_shared<NumberAnimator>();
  animator->updateHandler = [weak = std::weak_ptr(counter)](double v) {
    if (auto c = weak.lock()) c->set(v);
  };
  auto rings = HostingView::make([counter, animator] {
    const ui::Color accent = design::Colors::accentText();
    auto ring = [&](double percent, std::optional<std::vector<ui::Color>> disc) {
      return ZStack({CircularProgressView{disc, percent, accent}.body(), Text(fmt::format("{:.0f}%", percent * 100))
                                                                             .font(AppFont::customBoldFont(14))
                                                                             .foregroundColor(ui::Color::white())})
          .frame(72, 72);
    };
    const std::vector<ui::Color> disc{design::Colors::tertiaryBackgroundColor(),
                                      design::Colors::primaryBackgroundColor()};
    return HStack(VerticalAlignment::center, 24,
                  {ring(0.25, std::nullopt), ring(0.6, disc), ring(1, disc),
                   Text(fmt::format("{:.0f}", observe(*counter)))
                       .font(AppFont::customBoldFont(28))
                       .foregroundColor(ui::Color::white())
                       .accessibilityIdentifier(kComponentsCounter)});
  });
  animator->animate(0, 1000, 2);
  column.add(rings, 84);

  column.section("PRIMARY BUTTONS: MAIN, ACCENTED, SIDE, DISABLED");
  auto buttons = HostingView::make([] {
    return VStack(
        10, {Button(clean("BUTTON.NEXT"), [] {}).buttonStyle(PrimaryButtonStyle{ButtonImageType::main}),
             Button(clean("BUTTON.UPLOAD"), [] {}).buttonStyle(PrimaryButtonStyle{ButtonImageType::accented}),
             Button(clean("BUTTON.CANCEL"), [] {}).buttonStyle(PrimaryButtonStyle{ButtonImageType::side}),
             Button(clean("BUTTON.CLOSE"), [] {}).disabled().buttonStyle(PrimaryButtonStyle{ButtonImageType::main})});
  });
  column.add(buttons, 4 * 44 + 3 * 10);
  return pane;
}

void showComponentsOverlay(ui::Window& window) {
  if (window.findById(kComponentsOverlay)) return;
  auto overlay = ui::View::make<ui::View>();
  overlay->setAccessibilityIdentifier(kComponentsOverlay);
  overlay->setBackgroundColor(design::Colors::primaryBackgroundColor());
  window.addSubview(overlay);
  viewlayer::fillBackground(*overlay);
  auto rows = makeRowsComponentsPane(), carousel = makeCarouselComponentsPane();
  auto close = ui::View::make<ZarvoButton>();
  close->setTitle(clean("BUTTON.CLOSE"));
  styleAsCallToAction(*close);
  close->setAccessibilityIdentifier("components.close");
  close->addAction(ui::ControlEvent::touchUpInside, [weak = std::weak_ptr(overlay)](ui::Control&) {
    if (auto o = weak.lock()) o->removeFromSuperview();
  });
  for (auto& v : std::vector<std::shared_ptr<ui::View>>{rows, carousel, close}) overlay->addSubview(v);
  rows->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.bottom.equalToSuperview();
    make.size.equalTo(foundation::Size{kPaneWidth, kPaneHeight});
  });
  carousel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(rows->rightAnchor()).offset(8);
    make.bottom.equalToSuperview();
    make.size.equalTo(foundation::Size{kPaneWidth, kPaneHeight});
  });
  close->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(6);
    make.right.equalToSuperview().offset(-12);
    make.height.equalTo(28);
    make.width.equalTo(100);
  });
}

std::shared_ptr<ui::Window> makeComponentsWindow(std::shared_ptr<ui::View> pane) {
  auto window = ui::View::make<ui::Window>(pane->frame().size);
  window->setBackgroundColor(design::Colors::primaryBackgroundColor());
  window->addSubview(pane);
  return window;
}

}  // namespace app

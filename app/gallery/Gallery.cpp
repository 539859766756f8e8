/*
 * Builds a demonstration window: titled panels of basic controls on the left, a long table and a
 * popup launcher on the right, and two buttons at the top that open further views over everything.
 * Small helpers apply the shared palette, the panel functions return wired content, and
 * makeGalleryWindow wraps that content, adds it to the window and only then lays it out, because
 * the constraints tie the panels to one another. The table asks LobbyRows for its cells, and the
 * window object owns those rows. Handlers reach the window, the labels and the sheet through weak
 * pointers, so a control does not keep alive what contains it.
 */
#include "app/gallery/Gallery.h"

#include <fmt/format.h>

#include <array>

#include "app/gallery/ComponentsGallery.h"
#include "app/gallery/ControlsComponents.h"
#include "app/gallery/PopupsGallery.h"

#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace app {
namespace {

using ui::Color;
using ui::Font;
using ui::FontWeight;

// The gallery's own palette: a dark felt-green room with gold accents.
struct Palette {
  Color background = Color::rgb(14, 28, 24);
  Color panel = Color::rgb(24, 44, 38);
  Color panelBorder = Color::rgb(52, 84, 72);
  Color text = Color::rgb(236, 240, 236);
  Color secondaryText = Color::rgb(150, 172, 162);
  Color accent = Color::rgb(230, 180, 60);
  Color accentDark = Color::rgb(160, 116, 24);
  Color danger = Color::rgb(214, 72, 64);
  Color field = Color::rgb(10, 20, 17);
  Color row = Color::rgb(17, 33, 28);  // alternate table rows, between field and panel
};
// Shared by the helpers and panels below, so a colour changed here changes throughout this window.
const Palette kPalette;

std::shared_ptr<ui::Label> makeLabel(const std::string& text, Font font, Color color) {
  auto label = ui::View::make<ui::Label>(text);
  label->setFont(font);
  label->setTextColor(color);
  return label;
}

// The content may end above the panel's bottom edge but not below 16 short of it. The panel's
// height can therefore be set from outside, as makeGalleryWindow does, without stretching what is
// in it.
std::shared_ptr<ui::View> makePanel(const std::string& title, const std::shared_ptr<ui::View>& content) {
  auto panel = ui::View::make<ui::View>();
  panel->setBackgroundColor(kPalette.panel);
  panel->setCornerRadius(12);
  panel->setBorder(1, kPalette.panelBorder);
  ui::Shadow shadow;
  shadow.opacity = 0.35;
  shadow.offset = {0, 4};
  shadow.radius = 10;
  panel->setShadow(shadow);

  auto heading = makeLabel(title, Font::system(13, FontWeight::semibold), kPalette.secondaryText);
  panel->addSubview(heading);
  panel->addSubview(content);
  heading->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.left.equalToSuperview().offset(16);
    // An upper bound only: a short title keeps its natural width, a long one stops 16 before the
    // edge.
    make.right.lessThanOrEqualToSuperview().offset(-16);
  });
  content->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(heading->bottomAnchor()).offset(12);
    make.left.right.equalToSuperview().inset(16);
    make.bottom.lessThanOrEqualToSuperview().offset(-16);
  });
  return panel;
}

// Sets fills for the normal, highlighted and disabled states. The disabled colours are the same
// whatever fill and text are passed in, and a caller that uses the selected state has to add a
// fill for it, as buttonsPanel does.
std::shared_ptr<ui::Button> makeButton(const std::string& title, Color fill, Color text) {
  auto button = ui::View::make<ui::Button>();
  button->setTitle(title);
  button->setTitleColor(text);
  button->setTitleFont(Font::system(15, FontWeight::semibold));
  button->setBackgroundColor(fill, ui::ControlState::normal);
  // The pressed look is derived from the given fill at 70% opacity, so callers need not choose a
  // second colour.
  button->setBackgroundColor(fill.withAlpha(0.7), ui::ControlState::highlighted);
  button->setBackgroundColor(Color::rgb(70, 80, 76), ui::ControlState::disabled);
  button->setTitleColor(kPalette.secondaryText, ui::ControlState::disabled);
  button->setContentEdgeInsets({10, 18, 10, 18});
  button->setCornerRadius(8);
  button->setCursor(ui::Cursor::pointingHand);
  return button;
}

std::shared_ptr<ui::StackView> stack(layout::Axis axis, ui::StackAlignment alignment,
                                     std::vector<std::shared_ptr<ui::View>> views, double spacing) {
  auto stack = ui::View::make<ui::StackView>(std::move(views));
  stack->setAxis(axis);
  stack->setSpacing(spacing);
  stack->setAlignment(alignment);
  return stack;
}

std::shared_ptr<ui::StackView> row(std::vector<std::shared_ptr<ui::View>> views, double spacing = 12) {
  return stack(layout::Axis::horizontal, ui::StackAlignment::center, std::move(views), spacing);
}

std::shared_ptr<ui::StackView> column(std::vector<std::shared_ptr<ui::View>> views, double spacing = 14) {
  return stack(layout::Axis::vertical, ui::StackAlignment::fill, std::move(views), spacing);
}

std::shared_ptr<ui::View> buttonsPanel() {
  auto status = makeLabel("Not pressed yet", Font::system(14), kPalette.text);
  status->setAccessibilityIdentifier(kGalleryStatusLabel);

  auto press = makeButton("Press me", kPalette.accent, Color::rgb(30, 22, 6));
  press->setAccessibilityIdentifier(kGalleryPressButton);
  // Held through a shared pointer so that copies of the handler count on the same number, and so
  // that the lambda can change it without being mutable.
  auto count = std::make_shared<int>(0);
  std::weak_ptr<ui::Label> weakStatus = status;
  press->addAction(ui::ControlEvent::touchUpInside, [weakStatus, count](ui::Control&) {
    // Incremented before use: the first press gives 1 and "Pressed 1 time", the second "Pressed 2
    // times".
    int n = ++*count;
    if (auto s = weakStatus.lock()) s->setText(fmt::format("Pressed {} time{}", n, n == 1 ? "" : "s"));
  });

  auto fold = makeButton("Fold", kPalette.danger, kPalette.text);
  auto disabled = makeButton("Disabled", kPalette.accent, kPalette.text);
  disabled->setEnabled(false);
  auto selected = makeButton("Selected", kPalette.panelBorder, kPalette.text);
  // makeButton leaves the selected state without a fill of its own, so it is given here before the
  // button is selected.
  selected->setBackgroundColor(kPalette.accentDark, ui::ControlState::selected);
  selected->setSelected(true);

  return column({row({press, fold, disabled, selected}), status});
}

// A dark field with its text inset from the border (a spacer as its left view, the
// platform's way).
std::shared_ptr<ui::TextField> makeField(const std::string& placeholder) {
  auto f = ui::View::make<ui::TextField>();
  ui::TextAttributes placeholderStyle;
  placeholderStyle.color = kPalette.secondaryText;
  f->setAttributedPlaceholder(ui::AttributedString(placeholder, placeholderStyle));
  f->setFont(Font::system(15));
  f->setTextColor(kPalette.text);
  f->setBackgroundColor(kPalette.field);
  f->setCornerRadius(6);
  f->setBorder(1, kPalette.panelBorder);
  f->setLeftView(ui::View::make<ui::View>(foundation::Rect{0, 0, 10, 10}));
  // Keeps the spacer, and with it the inset, whether the field is empty, filled or being edited.
  f->setLeftViewMode(ui::TextFieldViewMode::always);
  f->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(36); });
  return f;
}

std::shared_ptr<ui::View> inputsPanel() {
  auto field = makeField("Nickname");
  field->setText("RiverRat");

  auto secure = makeField("Password");
  secure->setText("hunter22");
  secure->setSecureTextEntry(true);

  auto empty = makeField("Search tables");
  empty->setAccessibilityIdentifier(kGallerySearchField);

  auto sw = ui::View::make<ui::Switch>();
  sw->setOn(true);
  sw->setOnTintColor(kPalette.accent);
  auto swOff = ui::View::make<ui::Switch>();
  auto slider = ui::View::make<ui::Slider>();
  slider->setMinimumValue(0);
  slider->setMaximumValue(100);
  slider->setValue(35);
  slider->setMinimumTrackTintColor(kPalette.accent);
  slider->makeConstraints([](layout::ConstraintMaker& make) { make.width.equalTo(220); });
  // Written out to match setValue(35) above, because the handler below runs on changes and is not
  // called for the starting value. Change the two together.
  auto sliderValue = makeLabel("Bet 35", Font::monospaced(14), kPalette.text);
  std::weak_ptr<ui::Label> weakValue = sliderValue;
  // The cast to int drops the fraction, so 35.9 still reads "Bet 35". The cast to ui::Slider holds
  // because the handler is attached to this slider alone.
  slider->addAction(ui::ControlEvent::valueChanged, [weakValue](ui::Control& c) {
    if (auto label = weakValue.lock())
      label->setText(fmt::format("Bet {}", static_cast<int>(static_cast<ui::Slider&>(c).value())));
  });

  auto spinner = ui::View::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::large);
  spinner->setColor(kPalette.accent);
  spinner->startAnimating();
  auto pages = ui::View::make<ui::PageControl>();
  pages->setNumberOfPages(5);
  pages->setCurrentPage(2);

  // The spinner and the dots at the two ends rather than one of them stretched.
  auto busy = row({spinner, pages});
  busy->setDistribution(ui::StackDistribution::equalSpacing);
  return column({field, secure, empty, row({sw, swOff, slider, sliderValue}), busy});
}

std::shared_ptr<ui::View> textPanel() {
  ui::AttributedString rich;
  // Returns a fresh set of attributes holding just a font and a colour; the underlined and struck
  // runs take one and add their extra to it.
  auto run = [](Font font, Color color) {
    ui::TextAttributes a;
    a.font = font;
    a.color = color;
    return a;
  };
  auto underlined = run(Font::system(16), kPalette.text);
  underlined.underline = ui::UnderlineStyle::single;
  auto struck = run(Font::system(16), kPalette.secondaryText);
  struck.strikethrough = true;
  rich.append("Attributed ", run(Font::system(16), kPalette.text));
  rich.append("gold ", run(Font::system(16, FontWeight::bold), kPalette.accent));
  rich.append("runs, ", run(Font::system(16), kPalette.text));
  // The spaces around this word and the last one belong to the " and " run and to "runs, ", so the
  // lines drawn under and through cover the words alone.
  rich.append("underlined", underlined);
  rich.append(" and ", run(Font::system(16), kPalette.text));
  rich.append("struck", struck);
  auto attributed = ui::View::make<ui::Label>();
  attributed->setAttributedText(rich);

  auto wrapped = makeLabel(
      "A multi-line label wraps at its width: the blinds go up every ten minutes, the river card is "
      "dealt face up, and the pot goes to the best five-card hand. Ünïcödé, emoji-free, kerned by pango.",
      Font::system(14), kPalette.secondaryText);
  // Zero lifts the limit on lines, which lets the text wrap; the next label keeps the default and
  // is cut off instead.
  wrapped->setNumberOfLines(0);

  auto truncated = makeLabel("A single line that is far too long to fit and is truncated at its tail end by the label",
                             Font::system(14), kPalette.text);

  auto big = makeLabel("€ 1,250.00", Font::system(30, FontWeight::heavy), kPalette.accent);
  return column({big, attributed, wrapped, truncated}, 8);
}

class LobbyRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // The section is ignored. The number costs little, as no row data is stored: cellForRow works
  // out each row from its index.
  int numberOfRows(ui::TableView&, int) override { return 10000; }
  // Fills a cell purely from the row number. A dequeued cell may have shown another row before, so
  // each colour, font and text that this method uses is set on every call. Row 7, for example,
  // takes name 7 % 6 = 1 and game 7 % 4 = 3, and reads "Basilisk 8" over "NL Short Deck  ·  2/4  ·
  // 9/9".
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override {
    static const std::array<const char*, 6> names = {"Aurora", "Basilisk", "Cobalt", "Dune", "Ember", "Fjord"};
    static const std::array<const char*, 4> games = {"NL Hold'em", "PL Omaha", "FL Hold'em", "NL Short Deck"};
    auto cell = table.dequeueReusableCell("row", path);
    cell->setBackgroundColor(path.row % 2 ? kPalette.row : kPalette.field);
    cell->textLabel()->setText(fmt::format("{} {}", names[path.row % names.size()], path.row + 1));
    cell->textLabel()->setTextColor(kPalette.text);
    cell->textLabel()->setFont(Font::system(14, FontWeight::medium));
    // Doubles from 2 to 64 over six rows and then starts again; halving it for the first figure is
    // exact because it is even. Row 7 gives 2 << 1 = 4, shown as 2/4.
    int big = 2 << (path.row % 6);
    // The last figure is a remainder of 10, so it stays within 0 to 9 and cannot exceed the 9
    // printed after it.
    cell->detailTextLabel()->setText(
        fmt::format("{}  ·  {}/{}  ·  {}/9", games[path.row % games.size()], big / 2, big, (path.row * 7) % 10));
    cell->detailTextLabel()->setTextColor(kPalette.secondaryText);
    cell->detailTextLabel()->setFont(Font::system(12));
    return cell;
  }
};

// The table holds its data source weakly; the window keeps it.
class GalleryWindow : public ui::Window {
 public:
  using ui::Window::Window;
  std::shared_ptr<LobbyRows> rows;
};

}  // namespace

// The button handlers made here hold the window weakly and do nothing once it is gone, so they do
// not extend its life beyond that of the returned pointer and its copies.
std::shared_ptr<ui::Window> makeGalleryWindow(foundation::Size size) {
  auto window = ui::View::make<GalleryWindow>(size);
  window->setTitle("Zarvo — controls");
  window->setBackgroundColor(kPalette.background);

  auto title = makeLabel("Zarvo controls", Font::system(26, FontWeight::bold), kPalette.text);
  auto subtitle = makeLabel("Views, constraint layout, text, lists and input on cairo and pango", Font::system(14),
                            kPalette.secondaryText);
  window->addSubview(title);
  window->addSubview(subtitle);

  auto buttons = makePanel("BUTTONS", buttonsPanel());
  auto inputs = makePanel("INPUTS", inputsPanel());
  auto text = makePanel("TEXT", textPanel());

  auto table = ui::View::make<ui::TableView>();
  // The name "row" has to match the one LobbyRows::cellForRow dequeues with, and the subtitle
  // style supplies the detail label that method fills.
  table->registerCell("row", [] { return ui::View::make<ui::TableViewCell>(ui::TableViewCellStyle::subtitle, "row"); });
  table->setAccessibilityIdentifier(kGalleryTable);
  table->setRowHeight(52);
  table->setBackgroundColor(kPalette.field);
  table->setSeparatorColor(kPalette.panelBorder);
  // One object serves as both data source and delegate. The local pointer ends with this function,
  // so the copy stored in window->rows is what keeps the table supplied afterwards.
  auto rows = std::make_shared<LobbyRows>();
  table->setDataSource(rows);
  table->setDelegate(rows);
  window->rows = rows;
  table->setCornerRadius(8);
  // Cuts the row backgrounds to the rounded corners, which they would otherwise cover.
  table->setClipsToBounds(true);
  auto lists = makePanel("10,000 ROWS, ONLY THE VISIBLE ONES BUILT", table);
  // The launcher receives a button factory, so its buttons get this window's looks while the
  // palette stays private to this file.
  auto popups = makePanel("POPUPS", makePopupsLauncher(window, [](const std::string& title) {
                            return makeButton(title, kPalette.panelBorder, kPalette.text);
                          }));

  auto card = ui::View::make<ui::View>();
  ui::Gradient gradient;
  gradient.colors = {kPalette.accent, kPalette.accentDark};
  gradient.startPoint = {0, 0};
  gradient.endPoint = {1, 1};
  card->setGradient(gradient);
  // Only two of the four corners are rounded.
  card->setCornerRadius(16, ui::CornerMask{true, false, false, true});
  card->setTransform(foundation::AffineTransform::rotation(-0.06));
  auto cardLabel = makeLabel("A♠", Font::system(34, FontWeight::heavy), Color::rgb(30, 22, 6));
  card->addSubview(cardLabel);
  cardLabel->makeConstraints([](layout::ConstraintMaker& make) { make.center.equalToSuperview(); });

  // The client's shared components open over the whole window.
  auto components = makeButton("Shared components", kPalette.accent, Color::rgb(30, 22, 6));
  components->setAccessibilityIdentifier(kGalleryComponentsButton);
  // The window holds the button and the button holds this handler; a strong pointer here would
  // keep all three alive.
  components->addAction(ui::ControlEvent::touchUpInside, [weak = std::weak_ptr(window)](ui::Control&) {
    if (auto w = weak.lock()) showComponentsOverlay(*w);
  });

  // The element type is spelled out because the views are of different classes and need their
  // common base. They are added before any constraint below ties them to the window or to each
  // other.
  for (auto& v : std::vector<std::shared_ptr<ui::View>>{buttons, inputs, text, lists, popups, card, components})
    window->addSubview(v);

  // The client's controls, on a sheet over the whole gallery.
  auto openClient = makeButton("Client controls", kPalette.panelBorder, kPalette.text);
  openClient->setAccessibilityIdentifier(kGalleryClientControlsButton);
  window->addSubview(openClient);
  std::weak_ptr<ui::Window> weakWindow = window;
  openClient->addAction(ui::ControlEvent::touchUpInside, [weakWindow](ui::Control&) {
    auto w = weakWindow.lock();
    // Looks for the sheet by the identifier it gives itself, so a second press while one is open
    // adds nothing. No separate flag is kept: once the sheet has been removed the search fails and
    // the next press opens another.
    if (!w || w->findById(kControlsSheet)) return;
    // Made anew on each opening, so the choices on the sheet start from their defaults again.
    auto sheet = makeControlsComponentsSheet();
    w->addSubview(sheet);
    sheet->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
    auto close = makeButton("Close", kPalette.accent, Color::rgb(30, 22, 6));
    close->setAccessibilityIdentifier(kGalleryClientControlsClose);
    // A child of the sheet, not of the window, so that it disappears together with the sheet it
    // closes.
    sheet->addSubview(close);
    close->makeConstraints([](layout::ConstraintMaker& make) { make.bottom.right.equalToSuperview().offset(-24); });
    // The sheet holds the button that holds the handler, so a strong pointer would keep the sheet
    // alive after its removal.
    std::weak_ptr<ui::View> weakSheet = sheet;
    close->addAction(ui::ControlEvent::touchUpInside, [weakSheet](ui::Control&) {
      if (auto s = weakSheet.lock()) s->removeFromSuperview();
    });
  });

  // Many of the closures from here on capture local pointers by reference, so they must run before
  // this function returns.
  title->makeConstraints([&](layout::ConstraintMaker& make) { make.top.left.equalToSuperview().offset(28); });
  subtitle->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(title->leftAnchor());
    make.top.equalTo(title->bottomAnchor()).offset(4);
  });
  // Half the width less 42 makes both halves equal with margins and a middle gap of 28. At a width
  // of 1280 this panel is 640 - 42 = 598 and ends at 626; the lists panel runs from 654 to 1252,
  // also 598. The inputs and text panels copy these left and right edges.
  buttons->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(subtitle->bottomAnchor()).offset(24);
    make.left.equalToSuperview().offset(28);
    make.width.equalToSuperview().multipliedBy(0.5).offset(-42);
    make.height.equalTo(130);
  });
  inputs->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(buttons->bottomAnchor()).offset(20);
    make.left.right.equalTo(buttons);
    make.height.equalTo(292);
  });
  // No fixed height: this panel takes what the two above leave, so it is the one on the left that
  // grows or shrinks with the window.
  text->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(inputs->bottomAnchor()).offset(20);
    make.left.right.equalTo(buttons);
    make.bottom.equalToSuperview().offset(-28);
  });
  // The height is left open here and follows from the popups panel below. In a window 800 high
  // that panel starts at 800 - 28 - 160 = 612, so this one ends at 592.
  lists->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(buttons);
    make.left.equalTo(buttons->rightAnchor()).offset(28);
    make.right.equalToSuperview().offset(-28);
  });
  // Not a required height: in a low window the table gives way and shrinks to stay inside its
  // panel, where a required 410 would conflict with the panel's bottom limit. In a high window it
  // stays at 410 and the panel leaves room below it.
  table->makeConstraints(
      [&](layout::ConstraintMaker& make) { make.height.equalTo(410).priority(layout::priority::defaultHigh); });
  popups->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(lists->bottomAnchor()).offset(20);
    make.left.right.equalTo(lists);
    make.bottom.equalToSuperview().offset(-28);
    make.height.equalTo(160);
  });
  // The top row is chained from the right edge: the card is pinned there, components sits 32
  // before the card and this button 12 before components. At a width of 1280 the card spans 1176
  // to 1240 and components ends at 1144. A wider title on components therefore pushes this button
  // to the left.
  openClient->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerY.equalTo(title);
    make.right.equalTo(components->leftAnchor()).offset(-12);
  });
  card->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(22);
    make.right.equalToSuperview().offset(-40);
    make.size.equalTo(foundation::Size{64, 88});
  });
  components->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerY.equalTo(title);
    make.right.equalTo(card->leftAnchor()).offset(-32);
  });
  return window;
}

}  // namespace app

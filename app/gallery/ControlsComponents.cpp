/*
 * Builds one view that shows a set of controls in two columns of titled sections and keeps them
 * working. setupView calls one builder method per section; each creates its controls, gives them
 * starting values and, where they react to input, hooks up handlers that hold weak pointers. The
 * radio rows and the expand row keep their state in the sheet: a tap changes that state, and the
 * looks are then set again from it. Switches, fields and sliders hold their own values.
 * selectSegment and applyRadios work on vectors that the builders fill, so the filling has to come
 * first.
 */
#include "app/gallery/ControlsComponents.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Localisation.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/BouncyView.h"
#include "ui/ExpandView.h"
#include "ui/HoverHighlight.h"
#include "ui/IndentedTextField.h"
#include "ui/PokerSwitch.h"
#include "ui/RadioView.h"
#include "ui/SelectableButton.h"
#include "ui/VerticalSlider.h"
#include "ui/ZARVOTextField.h"
#include "ui/platform/Design.h"
#include "ui/platform/ViewLayer.h"

namespace app {
namespace {

using engine::clean;

// The sheet keeps the state its controls' owners would keep.
class ControlsSheet : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "ControlsSheet"; }
  void setupView() override;

 private:
  std::shared_ptr<ui::View> switches();
  std::shared_ptr<ui::View> segments();
  std::shared_ptr<ui::View> radios();
  std::shared_ptr<ui::View> expandAndBounce();
  std::shared_ptr<ui::View> fields();
  std::shared_ptr<ui::View> sliders();
  void selectSegment(std::size_t index);
  void applyRadios();

  // Filled by segments() in key order; a segment's position here is the index its tap handler
  // passes to selectSegment.
  std::vector<std::shared_ptr<SelectableButton>> segments_;
  // Holds four rows once radios() has run. applyRadios indexes 0 to 3 without checking, so it must
  // not run before that.
  std::vector<std::shared_ptr<RadioView>> radios_;
  std::size_t chosenRadio_ = 0;
  bool hiddenRowOn_ = false;
  // Has to agree with the hidden flag of expandedText_ and with the flag last given to
  // expand_->configure; the toggle in expandAndBounce changes all three together.
  bool expanded_ = false;
  std::shared_ptr<ExpandView> expand_;
  std::shared_ptr<LabelText> expandedText_;
};

std::shared_ptr<LabelText> heading(const std::string& text) {
  auto label = ui::View::make<LabelText>(text);
  label->setFont(customBoldFont(12));
  label->setTextColor(design::Colors::accentText());
  return label;
}

std::shared_ptr<ui::StackView> stack(layout::Axis axis, std::vector<std::shared_ptr<ui::View>> views, double spacing,
                                     ui::StackAlignment alignment = ui::StackAlignment::fill) {
  auto s = ui::View::make<ui::StackView>(std::move(views));
  s->setAxis(axis);
  s->setSpacing(spacing);
  s->setAlignment(alignment);
  return s;
}

// The content is pinned to the bottom of the box as well as to the heading, so the box takes its
// height from what it holds: 14 above the heading, 10 between, 14 below the content.
std::shared_ptr<ui::View> section(const std::string& title, const std::shared_ptr<ui::View>& content) {
  auto box = ui::View::make<ui::View>();
  box->setBackgroundColor(design::Colors::secondaryBackgroundColor());
  box->setCornerRadius(12);
  auto head = heading(title);
  box->addSubview(head);
  box->addSubview(content);
  head->makeConstraints([](layout::ConstraintMaker& make) { make.top.left.equalToSuperview().offset(14); });
  auto* h = head.get();
  content->makeConstraints([h](layout::ConstraintMaker& make) {
    make.top.equalTo(h->bottomAnchor()).offset(10);
    make.left.right.equalToSuperview().inset(14);
    make.bottom.equalToSuperview().offset(-14);
  });
  return box;
}

std::shared_ptr<LabelText> rowText(const std::string& text) {
  auto label = ui::View::make<LabelText>(text);
  label->setFont(customFont(14));
  label->setTextColor(design::Colors::primaryText());
  return label;
}

std::shared_ptr<ui::View> ControlsSheet::switches() {
  const std::array<const char*, 3> keys{"LABEL.RUN2TIMES", "LABEL.SHOWWINNINGANIMATION", "LABEL.LOCKORIENTATION"};
  std::vector<std::shared_ptr<ui::View>> rows;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto sw = ui::View::make<PokerSwitch>();
    sw->setAccessibilityIdentifier(kControlsSwitchPrefix + std::to_string(i));
    // Switches 0 and 2 start on, switch 1 starts off.
    sw->setOnWithImage(i != 1);
    std::weak_ptr<PokerSwitch> weak = sw;
    // The switch stores this handler, so a strong pointer to the switch inside it would be a cycle
    // that keeps the switch alive for good.
    sw->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
      if (auto s = weak.lock()) s->toggle();
    });
    sw->makeConstraints([](layout::ConstraintMaker& make) { make.size.equalTo(ui::Size{64, 40}); });
    auto text = rowText(clean(keys[i]));
    auto row = stack(layout::Axis::horizontal, {text, sw}, 12, ui::StackAlignment::center);
    row->setDistribution(ui::StackDistribution::equalSpacing);
    rows.push_back(row);
  }
  return stack(layout::Axis::vertical, rows, 4);
}

// Appends to segments_, so it is meant to run once per sheet; a second call would add three more
// entries behind the first three.
std::shared_ptr<ui::View> ControlsSheet::segments() {
  const std::array<const char*, 3> keys{"LABEL.TABLE", "LABEL.WAITINGLIST", "LABEL.MIXEDGAMES"};
  std::vector<std::shared_ptr<ui::View>> views;
  auto weak = weakSelf<ControlsSheet>();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto s = ui::View::make<SelectableButton>();
    s->setAccessibilityIdentifier(kControlsSegmentPrefix + std::to_string(i));
    s->titleLabel()->setText(clean(keys[i]));
    s->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak, i](ui::GestureRecognizer&) {
      if (auto self = weak.lock()) self->selectSegment(i);
    }));
    s->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(40); });
    segments_.push_back(s);
    views.push_back(s);
  }
  auto row = stack(layout::Axis::horizontal, views, 8);
  row->setDistribution(ui::StackDistribution::fillEqually);
  // After the loop, since selectSegment only reaches segments already in segments_.
  selectSegment(0);
  return row;
}

// Sets the flag on every segment rather than just the new one, which also clears the previous
// choice. An index past the end would leave none selected.
void ControlsSheet::selectSegment(std::size_t index) {
  for (std::size_t i = 0; i < segments_.size(); ++i) segments_[i]->setSelected(i == index);
}

// The rows are made without any text or handler; applyRadios supplies both through the view
// models, once all four are in radios_.
std::shared_ptr<ui::View> ControlsSheet::radios() {
  std::vector<std::shared_ptr<ui::View>> rows;
  for (std::size_t i = 0; i < 4; ++i) {
    auto r = ui::View::make<RadioView>();
    r->setAccessibilityIdentifier(kControlsRadioPrefix + std::to_string(i));
    r->setCornerRadius(6);
    addHoverHighlight(*r, design::Colors::tertiaryBackgroundColor());
    r->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(36); });
    radios_.push_back(r);
    rows.push_back(r);
  }
  applyRadios();
  return stack(layout::Axis::vertical, rows, 2);
}

// Gives all four rows new view models built from chosenRadio_ and hiddenRowOn_. Each model carries
// a handler that changes one of those two members and calls this method again, so the rows have no
// state of their own to fall out of step. With chosenRadio_ at 0, a tap on row 2 stores 2, and the
// next pass hands the first three rows false, false, true while the fourth keeps its setting.
void ControlsSheet::applyRadios() {
  // Three rows choose one of them; the fourth, without a box, flips a setting of its own.
  const std::array<const char*, 3> keys{"LABEL.MUTESOUNDS", "LABEL.AUTOMUCK", "LABEL.SHOWEMPTYSEAT"};
  auto weak = weakSelf<ControlsSheet>();
  for (std::size_t i = 0; i < keys.size(); ++i)
    radios_[i]->setViewModel(RadioViewViewModel{i == chosenRadio_, false, clean(keys[i]), [weak, i] {
                                                  if (auto self = weak.lock()) {
                                                    self->chosenRadio_ = i;
                                                    self->applyRadios();
                                                  }
                                                }});
  // The text carries the state here: it ends in a dash while hiddenRowOn_ is false and in a tick
  // once a tap has flipped it.
  radios_[3]->setViewModel(RadioViewViewModel{
      hiddenRowOn_, true, fmt::format("{}: {}", clean("LABEL.RABBITHUNTING"), hiddenRowOn_ ? "✓" : "–"), [weak] {
        if (auto self = weak.lock()) {
          self->hiddenRowOn_ = !self->hiddenRowOn_;
          self->applyRadios();
        }
      }});
}

std::shared_ptr<ui::View> ControlsSheet::expandAndBounce() {
  expand_ = ui::View::make<ExpandView>();
  expand_->setCornerRadius(8);
  expandedText_ = rowText(clean("LABEL.TOURNAMENTINFO"));
  // Matches the initial false of expanded_, so the first tap reveals the text.
  expandedText_->setHidden(true);
  auto weak = weakSelf<ControlsSheet>();
  // Weak, because the sheet owns expand_ and expand_ keeps this closure; a strong pointer to the
  // sheet would close the circle. The first tap sets expanded_ to true, shows the text and changes
  // the title to BUTTON.CLOSE; the second undoes all three.
  std::function<void()> toggle = [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->expanded_ = !self->expanded_;
    self->expandedText_->setHidden(!self->expanded_);
    // The row's own activeClosure is handed back to it, so that the title and the flag change
    // while the handler stays in use.
    self->expand_->configure(clean(self->expanded_ ? "BUTTON.CLOSE" : "LABEL.TOURNAMENTDETAILS"), self->expanded_,
                             self->expand_->activeClosure);
  };
  expand_->configure(clean("LABEL.TOURNAMENTDETAILS"), false, toggle);

  auto tile = ui::View::make<BouncyView>();
  tile->setBackgroundColor(design::Colors::accentGradientFrom());
  tile->setCornerRadius(10);
  auto tileText = ui::View::make<LabelText>(clean("LABEL.CLICKMESTRIPME"));
  tileText->setFont(customBoldFont(13));
  tileText->setTextColor(design::Colors::primaryBackgroundColor());
  tile->addSubview(tileText);
  tileText->makeConstraints([](layout::ConstraintMaker& make) { make.center.equalToSuperview(); });
  // Centring the label gives the tile no height of its own, so it is fixed here.
  tile->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(56); });
  return stack(layout::Axis::vertical, {expand_, expandedText_, tile}, 10);
}

std::shared_ptr<ui::View> ControlsSheet::fields() {
  auto email = ui::View::make<ZARVOTextField>();
  email->textField()->setPlaceholder(clean("PLACEHOLDER.EMAIL"));
  email->descriptionLabel()->setText(clean("LABEL.PLEASEENTERYOUREMAILBELLOW"));
  email->textField()->setText("demo@zarvo.local");
  // Called by hand so that the field runs its change handling for the preset text too.
  email->textDidChange(*email->textField());

  // The confirmation checks itself against the password as the player types.
  auto password = ui::View::make<ZARVOTextField>();
  password->textField()->setPlaceholder(clean("PLACEHOLDER.PASSWORD"));
  password->textField()->setSecureTextEntry(true);
  auto confirm = ui::View::make<ZARVOTextField>();
  confirm->setAccessibilityIdentifier(kControlsPasswordField);
  confirm->textField()->setPlaceholder(clean("PLACEHOLDER.CONFIRMPASSWORD"));
  confirm->textField()->setSecureTextEntry(true);
  // Each field stores a copy of the closure that refers to both, so strong pointers would make the
  // two keep each other and themselves alive.
  std::weak_ptr<ZARVOTextField> weakPassword = password, weakConfirm = confirm;
  // Ignores the text it is given and reads both fields, which lets one closure serve either of
  // them. An empty confirmation counts as no mismatch, so no error shows before it is filled in.
  // With the password "abc", typing "ab" below sets the error and "abc" clears it; changing the
  // password to "abcd" afterwards brings it back.
  auto validate = [weakPassword, weakConfirm](const std::string&) {
    auto p = weakPassword.lock();
    auto c = weakConfirm.lock();
    if (!p || !c) return;
    bool mismatch = !c->textField()->text().empty() && c->textField()->text() != p->textField()->text();
    c->setIsError(mismatch);
    c->setErrorMessage(mismatch ? std::optional<std::string>(clean("TEXT.WRONGPASSWORD")) : std::nullopt);
  };
  password->onTextChange = validate;
  confirm->onTextChange = validate;

  auto chat = ui::View::make<IndentedTextField>();
  chat->setPlaceholder(clean("BUTTON.SEND"));
  chat->setTextColor(design::Colors::primaryText());
  chat->setFont(customFont(14));
  chat->setCornerRadius(6);

  std::vector<std::shared_ptr<ui::View>> views{email, password, confirm, chat};
  for (auto& v : views) v->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(44); });
  // Room under each field for its description or error line.
  return stack(layout::Axis::vertical, views, 26);
}

std::shared_ptr<ui::View> ControlsSheet::sliders() {
  auto value = rowText("");
  auto horizontal = ui::View::make<CenteredThumbSlider>();
  horizontal->setAccessibilityIdentifier(kControlsHorizontalSlider);
  // The range comes before the value, so 30 already lies inside it when it is set.
  horizontal->setMinimumValue(0);
  horizontal->setMaximumValue(100);
  horizontal->setValue(30);
  horizontal->setMinimumTrackTintColor(design::Colors::accentText());
  std::weak_ptr<LabelText> weakValue = value;
  // The cast holds because this closure is attached to, and called with, a slider only.
  auto show = [weakValue](ui::Control& c) {
    if (auto v = weakValue.lock())
      v->setText(fmt::format("{} {:.0f}", engine::clean("BUTTON.RAISE"), static_cast<ui::Slider&>(c).value()));
  };
  horizontal->addAction(ui::ControlEvent::valueChanged, show);
  // valueChanged reports later moves; this first call fills the label, which was made empty, with
  // the starting 30.
  show(*horizontal);

  auto vertical = ui::View::make<VerticalSlider>();
  vertical->setAccessibilityIdentifier(kControlsVerticalSlider);
  vertical->setMinimumValue(0);
  vertical->setMaximumValue(100);
  vertical->slider()->setValue(65);
  auto verticalValue = rowText("");
  std::weak_ptr<LabelText> weakVertical = verticalValue;
  auto showVertical = [weakVertical](ui::Control& c) {
    if (auto v = weakVertical.lock()) v->setText(fmt::format("{:.0f}%", static_cast<ui::Slider&>(c).value()));
  };
  // Attached to the inner slider and not to the VerticalSlider around it, since showVertical casts
  // its sender to ui::Slider. The starting 65 reads "65%".
  vertical->slider()->addAction(ui::ControlEvent::valueChanged, showVertical);
  showVertical(*vertical->slider());
  vertical->makeConstraints([](layout::ConstraintMaker& make) {
    make.width.equalTo(60);
    make.height.equalTo(220);
  });

  auto left = stack(layout::Axis::vertical, {horizontal, value}, 8);
  horizontal->makeConstraints([](layout::ConstraintMaker& make) { make.width.equalTo(260); });
  return stack(layout::Axis::horizontal, {left, vertical, verticalValue}, 24, ui::StackAlignment::center);
}

void ControlsSheet::setupView() {
  setAccessibilityIdentifier(kControlsSheet);
  setBackgroundColor(design::Colors::primaryBackgroundColor());
  auto leftColumn = stack(layout::Axis::vertical,
                          {section("SWITCHES", switches()), section("SEGMENTS", segments()),
                           section("RADIO ROWS", radios()), section("EXPAND AND PRESS", expandAndBounce())},
                          16);
  auto rightColumn =
      stack(layout::Axis::vertical, {section("TEXT FIELDS", fields()), section("SLIDERS", sliders())}, 16);
  // Both columns join the sheet before they are constrained, because the constraints refer to the
  // superview and to the neighbouring column.
  addSubview(leftColumn);
  addSubview(rightColumn);
  // Half the width less 36 makes the columns equal with gaps of 24 at the left, middle and right.
  // In a sheet 1200 wide the left column is 600 - 36 = 564 and ends at 588; the right one runs
  // from 612 to 1176, also 564. Neither has a bottom constraint, so their heights follow from
  // their sections.
  leftColumn->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.left.equalToSuperview().offset(24);
    make.width.equalToSuperview().multipliedBy(0.5).offset(-36);
  });
  auto* l = leftColumn.get();
  rightColumn->makeConstraints([l](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(24);
    make.left.equalTo(l->rightAnchor()).offset(24);
    make.right.equalToSuperview().offset(-24);
  });
}

}  // namespace

std::shared_ptr<ui::View> makeControlsComponentsSheet() { return ui::View::make<ControlsSheet>(); }

}  // namespace app

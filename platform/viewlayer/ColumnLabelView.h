#pragma once
// A row of N labels in equal columns, centred, for table headers and rows whose columns are
// plain texts. The style picks the look: 0 the bold titles of a header, 1 the regular text of a
// row (smaller, two lines at most, so "Blind duration\n(minutes)" fits).

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"

namespace viewlayer {

template <std::size_t N>
class ColumnLabelView : public BaseView {
 public:
  using BaseView::BaseView;
  using Texts = std::array<std::string, N>;

  static constexpr std::size_t kCount = N;
  static constexpr double kTitleFontSize = 13;
  static constexpr double kRowFontSize = 12.4;

  std::array<std::shared_ptr<LabelText>, N> labels;

  void setupView() override {
    for (std::size_t i = 0; i < N; ++i) {
      labels[i] = ui::View::make<LabelText>();
      labels[i]->alignment(ui::TextAlignment::center).lines(2);
      addSubview(labels[i]);
      ui::View* previous = i == 0 ? nullptr : labels[i - 1].get();
      labels[i]->makeConstraints([previous](layout::ConstraintMaker& make) {
        make.top.bottom.equalToSuperview();
        if (previous)
          make.left.equalTo(previous->rightAnchor());
        else
          make.left.equalToSuperview();
        make.width.equalToSuperview().multipliedBy(1.0 / static_cast<double>(N));
      });
    }
    style(0);
  }

  void style(int value) {
    style_ = value == 1 ? 1 : 0;
    for (auto& label : labels) {
      if (style_ == 0)
        label->font(design::customBoldFont(kTitleFontSize)).color(design::Colors::primaryText());
      else
        label->font(design::customFont(kRowFontSize)).color(design::Colors::secondaryText());
    }
  }
  int currentStyle() const { return style_; }

  void setTexts(const Texts& texts) {
    for (std::size_t i = 0; i < N; ++i) labels[i]->setText(texts[i]);
  }
  Texts texts() const {
    Texts out;
    for (std::size_t i = 0; i < N; ++i) out[i] = labels[i]->text();
    return out;
  }

 private:
  int style_ = 0;
};

}  // namespace viewlayer

#pragma once
// A read-only text: one line or many, truncated or shrunk to fit, centred vertically in its
// bounds, with taps on link runs reported.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

namespace ui {

class Label : public View {
 public:
  Label(Passkey key);
  explicit Label(Passkey key, std::string text);
  ~Label() override;
  std::string typeName() const override { return "Label"; }

  // Plain text: the label's font and colour apply to all of it.
  const std::string& text() const { return text_.text; }
  void setText(std::string text);
  // Runs override the label's font and colour where they set them.
  const AttributedString& attributedText() const { return text_; }
  void setAttributedText(AttributedString text);

  const Font& font() const { return style_.font; }
  void setFont(Font f);
  Color textColor() const { return style_.color; }
  void setTextColor(Color c);
  TextAlignment textAlignment() const { return style_.alignment; }
  void setTextAlignment(TextAlignment a);
  int numberOfLines() const { return style_.numberOfLines; }  // 0: as many as needed
  void setNumberOfLines(int n);
  LineBreakMode lineBreakMode() const { return style_.lineBreak; }
  void setLineBreakMode(LineBreakMode m);
  double lineSpacing() const { return style_.lineSpacing; }
  void setLineSpacing(double s);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e);  // a disabled label draws dimmed

  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool a);
  double minimumScaleFactor() const { return minimumScale_; }
  void setMinimumScaleFactor(double s);
  // The font drawn with at the current width; smaller than font() only when shrinking.
  Font displayedFont() const;

  // Width multi-line text wraps at for the intrinsic size; 0: the label's bounds width.
  double preferredMaxLayoutWidth() const { return preferredMaxWidth_; }
  void setPreferredMaxLayoutWidth(double w);

  // Called with a link run's target when the run is clicked.
  std::function<void(const std::string&)> onLinkTapped;
  // Called when a change may have changed the intrinsic size (for owners that size by it).
  std::function<void()> onIntrinsicSizeChange;
  // The link under a point in the label's space, if any.
  std::optional<std::string> linkAt(Point p) const;

  // Where the text sits in bounds: full width, vertically centred.
  virtual Rect textRect(Rect bounds) const;
  // The layout drawn at the current bounds.
  std::shared_ptr<const TextLayout> currentLayout() const;

  Size intrinsicContentSize() const override;
  Size sizeThatFits(Size proposed) const override;
  void layoutSubviews() override;
  void draw(PaintContext& ctx, Rect dirty) const override;
  std::shared_ptr<View> hitTest(Point p) override;
  bool mouseDown(const Event& e) override;
  bool mouseUp(const Event& e) override;

 protected:
  std::string describeState() const override;

 private:
  TextStyle effectiveStyle() const;
  void contentChanged();
  bool multiLine() const { return style_.numberOfLines != 1; }

  AttributedString text_;
  TextStyle style_;
  bool enabled_ = true;
  bool adjustsFontSize_ = false;
  double minimumScale_ = 0;
  double preferredMaxWidth_ = 0;
  double lastMeasuredWidth_ = -1;  // the width layout last asked to measure at
  // The layout last drawn and the bounds size it was made for: paints reuse it (and the bitmap
  // it keeps) until the text, its style or the size change, whatever the process-wide cache
  // forgets meanwhile.
  mutable std::shared_ptr<const TextLayout> keptLayout_;
  mutable Size keptSize_;
  std::optional<std::string> pressedLink_;
};

}  // namespace ui

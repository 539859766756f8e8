#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/Label.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/PangoSupport.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Window.h"

using namespace ui;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {
const char* const kLong = "The quick brown fox jumps over the lazy dog and keeps running far away";
}

TEST(LabelTest, IntrinsicSizeGrowsWithTextAndFont) {
  auto label = View::make<Label>();
  EXPECT_EQ(label->intrinsicContentSize(), (Size{0, 0}));
  label->setText("Hi");
  Size small = label->intrinsicContentSize();
  label->setText("Hi there, player");
  Size longer = label->intrinsicContentSize();
  EXPECT_GT(small.width, 0);
  EXPECT_GT(longer.width, small.width);
  EXPECT_EQ(longer.height, small.height);
  label->setFont(Font::system(28));
  EXPECT_GT(label->intrinsicContentSize().height, longer.height);
  EXPECT_GT(label->intrinsicContentSize().width, longer.width);
}

// A label keeps the layout it drew (and with it the bitmap of its text) for the next paint,
// whatever the process-wide cache forgets meanwhile; what changes the text's look makes a new one.
TEST(LabelTest, KeepsItsLayoutAcrossPaintsUntilItsTextStyleOrSizeChange) {
  const struct {
    const char* what;
    std::function<void(Label&)> change;
    bool remade;
  } cases[] = {
      {"nothing", [](Label&) {}, false},
      {"the same colour again", [](Label& l) { l.setTextColor(Color::black()); }, false},
      {"the same text again", [](Label& l) { l.setText("Stack 1,000"); }, false},
      {"another position", [](Label& l) { l.setFrame(Rect(50, 60, 120, 30)); }, false},
      {"the text", [](Label& l) { l.setText("Stack 980"); }, true},
      {"the colour", [](Label& l) { l.setTextColor(Color::red()); }, true},
      {"the font", [](Label& l) { l.setFont(Font::system(20)); }, true},
      {"the alignment", [](Label& l) { l.setTextAlignment(TextAlignment::right); }, true},
      {"disabled", [](Label& l) { l.setEnabled(false); }, true},
      {"the width", [](Label& l) { l.setFrame(Rect(0, 0, 60, 30)); }, true},
      {"the height", [](Label& l) { l.setFrame(Rect(0, 0, 120, 10)); }, true},
  };
  for (const auto& c : cases) {
    auto label = View::make<Label>("Stack 1,000");
    label->setFrame(Rect(0, 0, 120, 30));
    label->setTextColor(Color::black());
    label->setTextAlignment(TextAlignment::left);
    auto before = label->currentLayout();
    TextLayout::clearCache();
    c.change(*label);
    auto after = label->currentLayout();
    EXPECT_EQ(after != before, c.remade) << c.what;
    // What a new layout shows is what the label now says.
    EXPECT_EQ(after->text().text, label->text()) << c.what;
    EXPECT_EQ(after->style().color.a, label->isEnabled() ? label->textColor().a : label->textColor().a * 0.5) << c.what;
  }
}

// Labels of one text and style share its layout; each position a label draws it at (to the
// eighth of a pixel) keeps a bitmap of its own, so repaints of a table's seats showing the same
// stack make none, and the bitmaps kept per layout stay few.
TEST(LabelTest, OneTextAtSeveralPositionsKeepsABitmapForEach) {
  const struct {
    const char* what;
    std::vector<double> xs;  // where one of the labels is painted, in turn
    std::size_t made;
  } cases[] = {
      {"one position", {10, 10, 10}, 1},
      {"positions of one phase", {10, 30, 10, 30}, 1},
      {"two phases, back and forth", {10, 10.5, 10, 10.5, 10}, 2},
      {"three phases in turn", {10, 10.25, 10.5, 10, 10.25, 10.5}, 3},
      {"eight phases, twice round",
       {0, .125, .25, .375, .5, .625, .75, .875, 0, .125, .25, .375, .5, .625, .75, .875},
       16},
  };
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 60);
  for (const auto& c : cases) {
    TextLayout::clearCache();
    std::vector<std::shared_ptr<Label>> labels;
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      labels.push_back(View::make<Label>("1500"));
      labels.back()->setFrame(Rect(0, 0, 100, 28));
    }
    const std::size_t before = detail::textBitmapCount();
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      cairo_t* cr = cairo_create(surface);
      cairo_translate(cr, c.xs[i], 10);
      PaintContext ctx(cr);
      labels[i]->draw(ctx, labels[i]->bounds());
      cairo_destroy(cr);
    }
    EXPECT_EQ(detail::textBitmapCount() - before, c.made) << c.what;
  }
  cairo_surface_destroy(surface);
}

// Text of one colour is kept as coverage and painted through it; the picture is the one a
// bitmap in colour gives (a run of the label's own colour makes one), to rounding.
TEST(LabelTest, OneColourTextPaintsAsTextInColour) {
  const Color colours[] = {Color::black(), Color::rgb(200, 40, 40), Color::rgb(20, 120, 220).withAlpha(0.5)};
  for (const Color& colour : colours) {
    auto paint = [&](const AttributedString& text) {
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 140, 40);
      cairo_t* cr = cairo_create(surface);
      cairo_set_source_rgb(cr, 0.9, 0.9, 0.8);
      cairo_paint(cr);
      cairo_translate(cr, 10.375, 6);
      auto label = View::make<Label>();
      label->setAttributedText(text);
      label->setTextColor(colour);
      label->setFrame(Rect(0, 0, 120, 28));
      PaintContext ctx(cr);
      label->draw(ctx, label->bounds());
      cairo_destroy(cr);
      cairo_surface_flush(surface);
      return surface;
    };
    TextAttributes own;
    own.color = colour;
    cairo_surface_t* plain = paint(AttributedString("Stack 1,250"));
    cairo_surface_t* coloured = paint(AttributedString("Stack 1,250", own));
    const int stride = cairo_image_surface_get_stride(plain);
    const unsigned char* a = cairo_image_surface_get_data(plain);
    const unsigned char* b = cairo_image_surface_get_data(coloured);
    int worst = 0, inked = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 140 * 4; ++x) {
        worst = std::max(worst, std::abs(int(a[y * stride + x]) - int(b[y * stride + x])));
        inked += std::abs(int(a[y * stride + x]) - int(a[x % 4])) > 30;  // unlike the corner's background
      }
    EXPECT_LE(worst, 2);
    EXPECT_GT(inked, 20);  // the text is there
    cairo_surface_destroy(plain);
    cairo_surface_destroy(coloured);
  }
}

TEST(LabelTest, MultiLineWrapsAtPreferredOrBoundsWidth) {
  auto label = View::make<Label>(kLong);
  Size oneLine = label->intrinsicContentSize();
  label->setNumberOfLines(0);
  label->setPreferredMaxLayoutWidth(120);
  Size wrapped = label->intrinsicContentSize();
  EXPECT_LE(wrapped.width, 120);
  EXPECT_GE(wrapped.height, 3 * oneLine.height);

  // Without a preferred width, the width the layout gave it; a change of it relayouts.
  label->setPreferredMaxLayoutWidth(0);
  label->setFrame({0, 0, 200, 10});
  double at200 = label->intrinsicContentSize().height;
  label->setFrame({0, 0, 100, 10});
  label->layoutSubviews();
  double at100 = label->intrinsicContentSize().height;
  EXPECT_GT(at100, at200);
}

TEST(LabelTest, NumberOfLinesCapsTheHeight) {
  auto label = View::make<Label>(kLong);
  label->setPreferredMaxLayoutWidth(100);
  double line = label->intrinsicContentSize().height;
  for (int lines : {1, 2, 3}) {
    label->setNumberOfLines(lines);
    SCOPED_TRACE(lines);
    EXPECT_NEAR(label->intrinsicContentSize().height, lines * line, 1.0 * lines);
  }
  label->setNumberOfLines(0);
  EXPECT_GT(label->intrinsicContentSize().height, 3.5 * line);
}

TEST(LabelTest, ShrinksToFitDownToTheMinimumScale) {
  auto label = View::make<Label>("A rather long title");
  label->setFont(Font::system(20));
  double natural = label->intrinsicContentSize().width;
  label->setFrame({0, 0, natural / 2, 30});
  EXPECT_EQ(label->displayedFont().size, 20);  // off by default
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumScaleFactor(0.3);
  double shrunk = label->displayedFont().size;
  EXPECT_LT(shrunk, 11);
  EXPECT_GE(shrunk, 6);
  EXPECT_FALSE(label->currentLayout()->isTruncated());
  EXPECT_LE(label->currentLayout()->size().width, natural / 2);

  label->setMinimumScaleFactor(0.8);
  EXPECT_DOUBLE_EQ(label->displayedFont().size, 16);
  EXPECT_TRUE(label->currentLayout()->isTruncated());

  label->setFrame({0, 0, natural + 10, 30});
  EXPECT_EQ(label->displayedFont().size, 20);
  // The intrinsic size is the full-size text's.
  EXPECT_EQ(label->intrinsicContentSize().width, natural);
}

// A shrinking label whose text sets its own lines ("Complete\n1,250.00") keeps exactly those
// lines: the font shrinks until the widest fits, no word wraps onto a line of its own, and the
// intrinsic size stays the full-size text's, so a button sizing its title by it settles.
TEST(LabelTest, ShrinkingTextKeepsItsOwnLines) {
  struct Case {
    const char* name;
    std::string text;
    double widthShare;  // of the widest line's natural width
    double minimumScale;
    bool shrinks;
  };
  const Case cases[] = {
      {"fits as it is", "Call\n40", 1.2, 0.5, false},
      {"the title line is the widest", "Complete\n1,250", 0.6, 0.5, true},
      {"the amount line is the widest", "Bet\n1,234,567.89", 0.6, 0.5, true},
      {"a long word under the minimum scale", "Komplettieren\n25", 0.3, 0.5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto label = View::make<Label>(c.text);
    label->setFont(Font::system(14));
    label->setNumberOfLines(2);
    label->setTextAlignment(TextAlignment::center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(c.minimumScale);
    const Size natural = label->intrinsicContentSize();
    const double width = std::floor(natural.width * c.widthShare);
    label->setFrame({0, 0, width, 40});
    label->layoutSubviews();
    auto layout = label->currentLayout();
    EXPECT_EQ(layout->lineCount(), 2);
    EXPECT_FALSE(layout->isTruncated());
    EXPECT_LE(layout->size().width, width);
    EXPECT_LE(layout->size().height, 40);
    EXPECT_EQ(label->displayedFont().size < 14, c.shrinks);
    EXPECT_EQ(label->intrinsicContentSize(), natural) << "measured at full size, unwrapped";
    EXPECT_EQ(label->sizeThatFits({width, 40}), natural);
  }
}

// Text without line breaks of its own still wraps in a multi-line label, as before.
TEST(LabelTest, ShrinkingMultiLineTextWithoutBreaksWraps) {
  auto label = View::make<Label>("Sit out next hand");
  label->setFont(Font::system(14));
  label->setNumberOfLines(2);
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumScaleFactor(0.5);
  const double natural = label->intrinsicContentSize().width;
  label->setFrame({0, 0, std::floor(natural * 0.7), 40});
  EXPECT_EQ(label->displayedFont().size, 14);
  EXPECT_EQ(label->currentLayout()->lineCount(), 2);
}

TEST(LabelTest, TextIsCentredVertically) {
  auto label = View::make<Label>("Centre");
  double h = label->intrinsicContentSize().height;
  Rect r = label->textRect({0, 0, 200, 100});
  EXPECT_NEAR(r.minY(), (100 - h) / 2, 1.0);
  EXPECT_NEAR(r.height(), h, 1.0);
}

TEST(LabelTest, LinkTapReportsTheLinkOfTheRun) {
  auto window = View::make<Window>(Size{400, 100});
  auto label = View::make<Label>();
  AttributedString text("Read the ");
  TextAttributes link;
  link.link = "https://example.org/terms";
  text.append("terms and conditions", link);
  label->setAttributedText(text);
  label->setFrame({0, 0, 400, 40});
  window->addSubview(label);
  std::vector<std::string> taps;
  label->onLinkTapped = [&](const std::string& l) { taps.push_back(l); };

  Size plain = View::make<Label>("Read the ")->intrinsicContentSize();
  double y = 20;
  auto click = [&](double x) {
    Event e;
    e.location = {x, y};
    e.type = EventType::mouseDown;
    window->sendEvent(e);
    e.type = EventType::mouseUp;
    window->sendEvent(e);
  };
  click(plain.width / 2);  // on the plain part
  EXPECT_TRUE(taps.empty());
  click(plain.width + 20);
  EXPECT_EQ(taps, std::vector<std::string>{"https://example.org/terms"});
}

TEST(LabelTest, DumpQuotesTheText) {
  auto label = View::make<Label>("Say \"hi\"");
  EXPECT_NE(label->describe().find("text=\"Say \\\"hi\\\"\""), std::string::npos) << label->describe();
}

namespace {

std::vector<uint32_t> paintedPixels(const std::function<void(PaintContext&)>& draw) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 220, 40);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_translate(cr, 5.375, 4);
  {
    PaintContext ctx(cr);
    draw(ctx);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
  std::vector<uint32_t> pixels(data, data + 220 * 40);
  cairo_surface_destroy(surface);
  return pixels;
}

}  // namespace

// A label of one line set from the left that fits draws from the layout its measuring made;
// others shape at their width. Either way the picture is the one the layout at the label's
// width gives, and measuring then drawing twice shapes the text only as often as that needs.
TEST(LabelTest, OneLineFromTheLeftDrawsFromTheMeasuredLayout) {
  struct Case {
    const char* what;
    std::string text;
    TextAlignment alignment;
    LineBreakMode lineBreak;
    double width;
    bool shared;
    std::size_t shapes;  // by measuring and two paints
  } cases[] = {
      {"fits, from the left", "Seat 3 bets 1,250", TextAlignment::left, LineBreakMode::byTruncatingTail, 200, true, 1},
      {"fits, natural", "Anna \xE2\x82\xAC 40 \xE2\x99\xA0", TextAlignment::natural, LineBreakMode::byClipping, 200,
       true, 1},
      {"cut at the width", kLong, TextAlignment::left, LineBreakMode::byTruncatingTail, 120, false, 2},
      {"clipped at the width", kLong, TextAlignment::left, LineBreakMode::byClipping, 120, false, 2},
      {"centred", "Fold", TextAlignment::center, LineBreakMode::byTruncatingTail, 200, false, 2},
      {"right to left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 42", TextAlignment::natural, LineBreakMode::byTruncatingTail,
       200, false, 2},
  };
  for (const auto& c : cases) {
    TextLayout::clearCache();
    auto label = View::make<Label>(c.text);
    label->setTextAlignment(c.alignment);
    label->setLineBreakMode(c.lineBreak);
    label->setFrame(Rect(0, 0, c.width, 30));
    const std::size_t before = detail::shapedLayoutCount();
    label->intrinsicContentSize();
    const auto first = paintedPixels([&](PaintContext& ctx) { label->draw(ctx, label->bounds()); });
    const auto again = paintedPixels([&](PaintContext& ctx) { label->draw(ctx, label->bounds()); });
    EXPECT_EQ(detail::shapedLayoutCount() - before, c.shapes) << c.what;
    EXPECT_EQ(first, again) << c.what;

    TextStyle style;
    style.font = label->font();
    style.alignment = c.alignment;
    style.lineBreak = c.lineBreak;
    EXPECT_EQ(label->currentLayout() == TextLayout::make(AttributedString(c.text), style, -1), c.shared) << c.what;
    TextLayout::clearCache();  // the layout at the width, shaped anew, drawn with bitmaps of its own
    const auto atWidth = TextLayout::make(AttributedString(c.text), style, c.width);
    ASSERT_NE(atWidth, label->currentLayout()) << c.what;
    const auto expected = paintedPixels([&](PaintContext& ctx) {
      const double h = std::min(atWidth->size().height, 30.0);
      ctx.drawText(*atWidth, {0, (30 - h) / 2});
    });
    EXPECT_EQ(first, expected) << c.what;
  }
}

#include "platform/ui/TextLayout.h"

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pango.h>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/PangoSupport.h"

using namespace ui;
using foundation::Rect;
using foundation::Size;

namespace {

TextStyle multiline(LineBreakMode mode = LineBreakMode::byWordWrapping, int lines = 0) {
  TextStyle s;
  s.font = Font::system(14);
  s.lineBreak = mode;
  s.numberOfLines = lines;
  return s;
}

TextAttributes attrs(std::function<void(TextAttributes&)> set) {
  TextAttributes a;
  set(a);
  return a;
}

const std::string kLong = "The quick brown fox jumps over the lazy dog and keeps running far beyond the edge";

}  // namespace

TEST(FontTest, MetricsArePointsAt72Dpi) {
  Font f = Font::system(14);
  EXPECT_GT(f.lineHeight(), 14);
  EXPECT_LT(f.lineHeight(), 14 * 1.4);
  EXPECT_NEAR(f.ascender() + f.descender(), f.lineHeight(), 1e-9);
  // Metrics scale with the size: no hinting or device rounding in between.
  EXPECT_NEAR(Font::system(28).lineHeight(), 2 * f.lineHeight(), 0.1);
  auto one = TextLayout::make(AttributedString("Hello"), multiline(LineBreakMode::byTruncatingTail, 1));
  EXPECT_NEAR(one->size().height, f.lineHeight(), 1e-6);
  EXPECT_NEAR(one->baseline(), f.ascender(), 1e-6);
}

TEST(TextLayoutTest, MeasuringIsStableAndCached) {
  TextLayout::clearCache();
  TextStyle style = multiline();
  auto a = TextLayout::make(AttributedString("Hello world"), style, 200);
  auto b = TextLayout::make(AttributedString("Hello world"), style, 200);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(TextLayout::cacheSize(), 1u);

  Size m = measureText(AttributedString("Hello world"), style, 200);
  EXPECT_EQ(TextLayout::cacheSize(), 1u);  // measuring shares the painted layout
  EXPECT_EQ(m.width, std::ceil(a->size().width));
  EXPECT_EQ(m.height, std::ceil(a->size().height));

  // Any part of the key makes another layout.
  TextStyle bold = style;
  bold.font = Font::bold(14);
  AttributedString colored("Hello world", attrs([](TextAttributes& a) { a.color = Color::red(); }));
  std::vector<std::shared_ptr<const TextLayout>> others = {
      TextLayout::make(AttributedString("Hello world"), style, 201),
      TextLayout::make(AttributedString("Hello world"), bold, 200),
      TextLayout::make(colored, style, 200),
      TextLayout::make(AttributedString("Hello world!"), style, 200),
  };
  for (auto& o : others) EXPECT_NE(o.get(), a.get());
  EXPECT_EQ(TextLayout::cacheSize(), 5u);
  EXPECT_GT(others[1]->size().width, a->size().width);
  EXPECT_EQ(TextLayout::make(AttributedString("Hello world"), style, 200).get(), a.get());
}

TEST(TextLayoutTest, CacheEvictsLeastRecentlyUsed) {
  TextLayout::clearCache();
  TextStyle style = multiline();
  auto first = TextLayout::make(AttributedString("keep me"), style);
  for (int i = 0; i < 5000; ++i) {
    TextLayout::make(AttributedString("filler " + std::to_string(i)), style);
    if (i % 100 == 0) {
      EXPECT_EQ(TextLayout::make(AttributedString("keep me"), style).get(), first.get());
    }
  }
  EXPECT_LE(TextLayout::cacheSize(), 4096u);
  EXPECT_EQ(TextLayout::make(AttributedString("keep me"), style).get(), first.get());
  // An evicted layout is shaped again, identically.
  auto again = TextLayout::make(AttributedString("filler 0"), style);
  EXPECT_EQ(again->size(), TextLayout::make(AttributedString("filler 0"), style)->size());
}

TEST(TextLayoutTest, WrappingAddsLinesWithinTheWidth) {
  auto unbounded = TextLayout::make(AttributedString(kLong), multiline());
  auto wrapped = TextLayout::make(AttributedString(kLong), multiline(), 120);
  EXPECT_EQ(unbounded->lineCount(), 1);
  EXPECT_GT(wrapped->lineCount(), 3);
  EXPECT_LE(wrapped->size().width, 120);
  EXPECT_NEAR(wrapped->size().height, wrapped->lineCount() * Font::system(14).lineHeight(), 1);
  EXPECT_FALSE(wrapped->isTruncated());

  TextStyle spaced = multiline();
  spaced.lineSpacing = 4;
  auto loose = TextLayout::make(AttributedString(kLong), spaced, 120);
  EXPECT_NEAR(loose->size().height - wrapped->size().height, 4 * (wrapped->lineCount() - 1), 0.5);

  // A word longer than the line breaks inside itself.
  auto word = TextLayout::make(AttributedString("Supercalifragilisticexpialidocious"), multiline(), 60);
  EXPECT_GT(word->lineCount(), 1);
  EXPECT_LE(word->size().width, 60);
}

TEST(TextLayoutTest, NumberOfLinesLimitsAndTruncates) {
  const double line = Font::system(14).lineHeight();
  struct Case {
    const char* name;
    std::string text;
    LineBreakMode mode;
    int lines;
    double width;
    int expectLines;
    bool truncated;
  };
  const Case cases[] = {
      {"tail, two lines", kLong, LineBreakMode::byTruncatingTail, 2, 120, 2, true},
      {"head, one line", kLong, LineBreakMode::byTruncatingHead, 1, 120, 1, true},
      {"middle, one line", kLong, LineBreakMode::byTruncatingMiddle, 1, 120, 1, true},
      {"word wrap cut at two", kLong, LineBreakMode::byWordWrapping, 2, 120, 2, true},
      {"clip one line", kLong, LineBreakMode::byClipping, 1, 120, 1, true},
      {"paragraphs, tail", "one\ntwo\nthree\nfour", LineBreakMode::byTruncatingTail, 2, 200, 2, true},
      {"paragraphs, one line", "one\ntwo", LineBreakMode::byTruncatingTail, 1, 200, 1, true},
      {"paragraphs that fit wrap", kLong + "\nend", LineBreakMode::byTruncatingTail, 9, 200, -1, false},
      {"fits", "short", LineBreakMode::byTruncatingTail, 2, 200, 1, false},
      {"unlimited", kLong, LineBreakMode::byTruncatingTail, 0, 120, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextStyle s = multiline(c.mode, c.lines);
    auto l = TextLayout::make(AttributedString(c.text), s, c.width);
    if (c.expectLines > 0) {
      EXPECT_EQ(l->lineCount(), c.expectLines);
      EXPECT_NEAR(l->size().height, c.expectLines * line, 1);
    } else {
      EXPECT_GT(l->lineCount(), 2);
    }
    EXPECT_EQ(l->isTruncated(), c.truncated);
    EXPECT_LE(l->size().width, c.width + 1e-6);
  }
  // Unbounded text never truncates.
  EXPECT_FALSE(TextLayout::make(AttributedString(kLong), multiline(LineBreakMode::byTruncatingTail, 1))->isTruncated());
}

TEST(TextLayoutTest, RunsCountCodePointsOnNonAsciiText) {
  AttributedString s;
  s.append("Ünï ♠ ");  // 6 code points, 11 bytes
  s.append("bølð", attrs([](TextAttributes& a) {
             a.font = Font::bold(14);
             a.color = Color::red();
           }));
  s.append(" tail");
  EXPECT_EQ(s.length(), 15u);
  ASSERT_EQ(s.runs.size(), 1u);
  EXPECT_EQ(s.runs[0].start, 6u);
  EXPECT_EQ(s.runs[0].length, 4u);

  auto l = TextLayout::make(s, multiline());
  PangoAttrList* list = pango_layout_get_attributes(l->pangoLayout());
  ASSERT_NE(list, nullptr);
  const std::size_t start = std::string("Ünï ♠ ").size(), end = start + std::string("bølð").size();
  int seen = 0;
  PangoAttrIterator* it = pango_attr_list_get_iterator(list);
  do {
    for (PangoAttrType type : {PANGO_ATTR_FONT_DESC, PANGO_ATTR_FOREGROUND}) {
      if (PangoAttribute* a = pango_attr_iterator_get(it, type)) {
        EXPECT_EQ(a->start_index, start);
        EXPECT_EQ(a->end_index, end);
        ++seen;
      }
    }
  } while (pango_attr_iterator_next(it));
  pango_attr_iterator_destroy(it);
  EXPECT_GE(seen, 2);

  // The bold run widens the text; a run past the end is cut to it.
  EXPECT_GT(l->size().width, TextLayout::make(AttributedString(s.text), multiline())->size().width);
  AttributedString over = AttributedString("abc");
  over.runs.push_back({1, 99, attrs([](TextAttributes& a) { a.underline = UnderlineStyle::single; })});
  EXPECT_GT(TextLayout::make(over, multiline())->size().width, 0);

  AttributedString whole("añb", attrs([](TextAttributes& a) { a.strikethrough = true; }));
  ASSERT_EQ(whole.runs.size(), 1u);
  EXPECT_EQ(whole.runs[0].length, 3u);
}

TEST(TextLayoutTest, IndexAtAndCaretAgreeInCodePoints) {
  AttributedString s("añ♠bc");
  auto l = TextLayout::make(s, multiline());
  const std::size_t n = s.length();
  double previous = -1;
  for (std::size_t i = 0; i <= n; ++i) {
    Rect caret = l->caretRect(i);
    EXPECT_GT(caret.x(), previous) << i;
    EXPECT_NEAR(caret.height(), l->size().height, 1);
    previous = caret.x();
  }
  EXPECT_NEAR(l->caretRect(0).x(), 0, 1e-6);
  EXPECT_NEAR(l->caretRect(n).x(), l->size().width, 0.5);
  EXPECT_EQ(l->caretRect(99).x(), l->caretRect(n).x());

  for (std::size_t i = 0; i < n; ++i) {
    double mid = (l->caretRect(i).x() + l->caretRect(i + 1).x()) / 2;
    EXPECT_EQ(l->indexAt({mid, l->size().height / 2}), i) << i;
  }
  EXPECT_FALSE(l->indexAt({l->size().width + 5, 5}));
  EXPECT_FALSE(l->indexAt({5, l->size().height + 5}));
  EXPECT_FALSE(l->indexAt({-1, 5}));

  // On the second line of wrapped text.
  auto wrapped = TextLayout::make(AttributedString("aaaa bbbb"), multiline(), Font::system(14).lineHeight() * 2.5);
  ASSERT_EQ(wrapped->lineCount(), 2);
  Rect b = wrapped->caretRect(5);
  EXPECT_GT(b.y(), 0);
  EXPECT_EQ(wrapped->indexAt({b.x() + 2, b.midY()}), 5u);
}

namespace {

// A thread of its own, running what it is given one thing at a time, so layouts made there
// belong to its pango context.
class TextThread {
 public:
  TextThread() : thread_([this] { loop(); }) {}
  ~TextThread() {
    run([this] { stopping_ = true; });
    thread_.join();
  }
  void run(std::function<void()> f) {
    std::unique_lock lock(mutex_);
    task_ = std::move(f);
    wake_.notify_all();
    done_.wait(lock, [&] { return !task_; });
  }

 private:
  void loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      wake_.wait(lock, [&] { return bool(task_); });
      task_();
      task_ = nullptr;
      done_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::function<void()> task_;
  bool stopping_ = false;
  std::thread thread_;
};

struct DrawnCase {
  std::string name;
  AttributedString text;
  TextStyle style;
  double width;
  bool turned;  // drawn through a rotation: straight through pango, no bitmap
};

std::vector<DrawnCase> drawnCases() {
  TextStyle plain;
  plain.font = Font::system(13);
  TextStyle centred = plain;
  centred.alignment = TextAlignment::center;
  TextStyle wrapped = multiline(LineBreakMode::byTruncatingTail, 2);
  AttributedString runs("Pot 1,250 to Anna", attrs([](TextAttributes& a) { a.font = Font::bold(15); }));
  runs.runs[0].length = 3;
  runs.append(" (all in)", attrs([](TextAttributes& a) {
                a.color = Color::rgb(200, 30, 30);
                a.underline = UnderlineStyle::single;
                a.backgroundColor = Color::rgb(250, 240, 200);
              }));
  return {
      {"plain", AttributedString("Seat 4 raises to 1,500"), plain, -1, false},
      {"centred", AttributedString("Fold"), centred, 80, false},
      {"runs", runs, plain, -1, false},
      {"wrapped and cut", AttributedString(kLong), wrapped, 120, false},
      {"turned", AttributedString("Dealer: Anna wins"), plain, -1, true},
  };
}

// Each case drawn at its own place on one picture.
std::vector<uint32_t> drawAll(const std::vector<std::shared_ptr<const TextLayout>>& layouts,
                              const std::vector<DrawnCase>& cases) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 60 * int(cases.size()));
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cairo_save(cr);
    cairo_translate(cr, 10.25, 60.0 * i + 5.5);
    if (cases[i].turned) cairo_rotate(cr, 0.2);
    {
      PaintContext ctx(cr);
      ctx.drawText(*layouts[i], {0, 0});
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  std::vector<uint32_t> pixels(data, data + cairo_image_surface_get_stride(s) / 4 * cairo_image_surface_get_height(s));
  cairo_surface_destroy(s);
  return pixels;
}

}  // namespace

TEST(TextLayoutThreadsTest, LayoutsMadeOnAnotherThreadDrawAndAnswerAsTheirOwn) {
  // Layouts shaped on another thread's context are drawn here while that thread is idle (its
  // layouts borrowed) and while it holds its context (the text shaped again here), against the
  // same layouts made here: the same pixels, the same carets and hit indices.
  const auto cases = drawnCases();
  auto makeAll = [&] {
    std::vector<std::shared_ptr<const TextLayout>> out;
    for (const auto& c : cases) out.push_back(TextLayout::make(c.text, c.style, c.width));
    return out;
  };
  auto answers = [&](const std::vector<std::shared_ptr<const TextLayout>>& layouts) {
    std::vector<double> out;
    for (const auto& l : layouts) {
      out.push_back(l->caretRect(3).x());
      out.push_back(l->caretRect(1000).x());
      out.push_back(double(l->indexAt({l->size().width / 2, 2}).value_or(9999)));
    }
    return out;
  };

  TextThread other;
  std::vector<std::shared_ptr<const TextLayout>> idle, busy;
  TextLayout::clearCache();
  other.run([&] { idle = makeAll(); });
  TextLayout::clearCache();  // new layouts, with no bitmaps drawn yet
  other.run([&] { busy = makeAll(); });
  TextLayout::clearCache();
  const auto own = makeAll();
  ASSERT_NE(own[0], idle[0]);
  ASSERT_NE(idle[0], busy[0]);

  const auto ownPixels = drawAll(own, cases);
  const auto ownAnswers = answers(own);
  EXPECT_EQ(drawAll(idle, cases), ownPixels) << "borrowed from an idle thread";
  EXPECT_EQ(answers(idle), ownAnswers);

  std::promise<void> holding, release;
  std::thread holder([&] {
    other.run([&] {
      std::lock_guard lock(detail::threadShapingContext()->mutex);
      holding.set_value();
      release.get_future().wait();
    });
  });
  holding.get_future().wait();
  EXPECT_EQ(drawAll(busy, cases), ownPixels) << "shaped again beside a busy thread";
  EXPECT_EQ(answers(busy), ownAnswers);
  release.set_value();
  holder.join();

  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(busy[i]->size(), own[i]->size()) << cases[i].name;
    EXPECT_EQ(busy[i]->lineCount(), own[i]->lineCount()) << cases[i].name;
    EXPECT_EQ(busy[i]->isTruncated(), own[i]->isTruncated()) << cases[i].name;
  }
}

TEST(TextLayoutThreadsTest, ThreadsShapingAtOnceAgreeWithOneThread) {
  // Eight threads measure and draw overlapping sets of texts at once, each on its own context,
  // sharing the cache; every size agrees with the sizes measured here alone.
  std::vector<std::string> texts;
  for (int i = 0; i < 60; ++i) texts.push_back("Player " + std::to_string(i) + " bets " + std::to_string(25 * i));
  TextStyle style;
  style.font = Font::system(12);
  TextLayout::clearCache();
  std::vector<Size> alone;
  for (const auto& t : texts) alone.push_back(TextLayout::make(AttributedString(t), style, 90)->size());
  TextLayout::clearCache();
  std::vector<std::vector<Size>> seen(8);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; ++k)
    threads.emplace_back([&, k] {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t at = (i + 7 * k) % texts.size();
        auto layout = TextLayout::make(AttributedString(texts[at]), style, 90);
        drawAll({layout}, {{"", layout->text(), style, 90, false}});
        seen[k].push_back(layout->size());
        if (i % 17 == 0) TextLayout::clearCache();  // layouts dropped while others use them
      }
    });
  for (auto& t : threads) t.join();
  for (int k = 0; k < 8; ++k)
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_EQ(seen[k][i], alone[(i + 7 * k) % texts.size()]) << "thread " << k << ", text " << i;
}

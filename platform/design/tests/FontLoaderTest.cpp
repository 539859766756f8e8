#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "platform/design/FontLoader.h"
#include "platform/design/Fonts.h"
#include "platform/ui/TextLayout.h"

namespace design {
namespace {

namespace fs = std::filesystem;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";
const fs::path kNoto = "/usr/share/fonts/truetype/noto";

// Fontconfig reads its configuration once, on first use; before that this binary points it at
// a configuration that knows one Noto font only, so the DejaVu faces below are new to it.
// Resources point at a folder of our own for the same reason.
fs::path makeSandbox() {
  fs::path root = fs::temp_directory_path() / ("zarvo-fontloader-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "base");
  fs::create_directories(root / "extra");
  fs::create_directories(root / "resources" / "fonts");
  fs::create_directories(root / "cache");
  fs::copy_file(kNoto / "NotoSans-Regular.ttf", root / "base" / "NotoSans-Regular.ttf");
  fs::copy_file(kDejaVu / "DejaVuSansMono.ttf", root / "extra" / "DejaVuSansMono.ttf");
  fs::copy_file(kDejaVu / "DejaVuSerifCondensed.ttf", root / "extra" / "DejaVuSerifCondensed.ttf");
  fs::copy_file(kDejaVu / "DejaVuSerif.ttf", root / "resources" / "fonts" / "DejaVuSerif.ttf");
  fs::copy_file(kDejaVu / "DejaVuSans-Bold.ttf", root / "resources" / "fonts" / "DejaVuSans-Bold.ttf");
  std::ofstream(root / "resources" / "fonts" / "Broken.otf") << "not a font";
  std::ofstream(root / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << (root / "base").string()
                                     << "</dir>\n  <cachedir>" << (root / "cache").string()
                                     << "</cachedir>\n</fontconfig>\n";
  ::setenv("FONTCONFIG_FILE", (root / "fonts.conf").c_str(), 1);
  ::setenv("ZARVO_RESOURCES", (root / "resources").c_str(), 1);
  return root;
}

// The folder goes when the binary ends: each run copies some megabytes of fonts into it.
struct Sandbox {
  fs::path root;
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const fs::path& sandbox() {
  static const Sandbox box{makeSandbox()};
  return box.root;
}
[[maybe_unused]] const bool kSandboxReady = !sandbox().empty();

std::vector<std::string> filesOfFamily(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* set = FcFontList(FcConfigGetCurrent(), pattern, objects);
  std::vector<std::string> out;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) out.emplace_back((const char*)file);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return out;
}

double widthOf(const std::string& text, const ui::Font& font) {
  ui::TextStyle style;
  style.font = font;
  return ui::TextLayout::make(ui::AttributedString(text), style)->size().width;
}

TEST(FontLoaderTest, RegisteredFileIsKnownToFontconfigAndUsedForMeasuring) {
  const ui::Font mono{"DejaVu Sans Mono", 20};
  ASSERT_TRUE(filesOfFamily("DejaVu Sans Mono").empty());
  // Before: the family falls back to the proportional Noto Sans.
  EXPECT_GT(widthOf("MMMMMMMM", mono), widthOf("iiiiiiii", mono) * 1.5);

  const std::string file = (sandbox() / "extra" / "DejaVuSansMono.ttf").string();
  EXPECT_EQ(FontLoader::registerFontFile(file), std::vector<std::string>{"DejaVu Sans Mono"});

  EXPECT_EQ(filesOfFamily("DejaVu Sans Mono"), std::vector<std::string>{file});
  // After: every glyph has the same advance (0.602 em in DejaVu Sans Mono).
  EXPECT_NEAR(widthOf("MMMMMMMM", mono), widthOf("iiiiiiii", mono), 0.01);
  EXPECT_NEAR(widthOf("MMMMMMMM", mono), 8 * 20 * 0.602, 1.0);
  EXPECT_EQ(FontLoader::registeredFiles().back(), file);

  // A second registration of the same file adds nothing.
  const auto count = FontLoader::registeredFiles().size();
  EXPECT_FALSE(FontLoader::registerFontFile(file).empty());
  EXPECT_EQ(FontLoader::registeredFiles().size(), count);
}

TEST(FontLoaderTest, AFontRegisteredLaterReachesThreadsThatShapedBefore) {
  // A thread measures the family before its file is registered (and so has a font map that has
  // answered for it already), then again after: it sees the new font as this thread does.
  const ui::Font condensed{"DejaVu Serif Condensed", 20};
  // Narrow letters: whatever stands in for the family before (the one Noto face, or a monospace
  // face an earlier test registered) sets them wider or narrower than the condensed serif does.
  const std::string text = "iiiiiiii";
  std::promise<double> before, after;
  std::promise<void> registered;
  std::thread other([&] {
    before.set_value(widthOf(text, condensed));
    registered.get_future().wait();
    after.set_value(widthOf(text, condensed));
  });
  const double widthBefore = before.get_future().get();
  const std::string file = (sandbox() / "extra" / "DejaVuSerifCondensed.ttf").string();
  ASSERT_FALSE(FontLoader::registerFontFile(file).empty());
  registered.set_value();
  const double widthAfter = after.get_future().get();
  other.join();
  ui::TextLayout::clearCache();  // measured here on this thread's font map, not taken from the other's
  EXPECT_NEAR(widthAfter, widthOf(text, condensed), 1e-9);
  EXPECT_GT(std::abs(widthAfter - widthBefore), 1.0) << "the other thread kept the fallback font";
}

TEST(FontLoaderTest, SkinFontsFromResourcesBecomeTheCustomFamilies) {
  resetFontFamilies();
  FontLoader::loadFonts({"DejaVuSerif", FontFileType::ttf, "DejaVuSans-Bold", FontFileType::ttf});
  EXPECT_EQ(regularFamily(), "DejaVu Serif");
  EXPECT_EQ(boldFamily(), "DejaVu Sans");
  EXPECT_EQ(customFont(15), (ui::Font{"DejaVu Serif", 15, ui::FontWeight::regular, false}));
  EXPECT_EQ(customBoldFont(19), (ui::Font{"DejaVu Sans", 19, ui::FontWeight::bold, false}));
  EXPECT_FALSE(filesOfFamily("DejaVu Serif").empty());
  resetFontFamilies();
}

TEST(FontLoaderTest, MissingOrBrokenFontsLeaveTheFamiliesAlone) {
  resetFontFamilies();
  const auto count = FontLoader::registeredFiles().size();
  EXPECT_FALSE(FontLoader::loadFont("Anton-Regular", "ttf"));
  EXPECT_FALSE(FontLoader::loadFont("Broken", "otf"));
  FontLoader::loadFonts({"Inter-Regular", FontFileType::ttf, "Broken", FontFileType::otf});
  EXPECT_EQ(regularFamily(), kDefaultRegularFamily);
  EXPECT_EQ(boldFamily(), kDefaultBoldFamily);
  EXPECT_EQ(FontLoader::registeredFiles().size(), count);
}

TEST(FontLoaderTest, FileTypesAreMatchedByName) {
  EXPECT_EQ(FontLoader::fileType("ttf"), FontFileType::ttf);
  EXPECT_EQ(FontLoader::fileType("OTF"), FontFileType::otf);
  EXPECT_EQ(FontLoader::fileType("woff"), std::nullopt);
  EXPECT_EQ(FontLoader::fileType(""), std::nullopt);
}

}  // namespace
}  // namespace design

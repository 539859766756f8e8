#include "platform/design/FontLoader.h"

#include <algorithm>
#include <cctype>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "platform/design/Fonts.h"
#include "platform/foundation/Log.h"
#include "platform/ui/PangoSupport.h"
#include "platform/ui/ResourcePaths.h"
#include "platform/ui/TextLayout.h"

namespace design {

namespace {

std::vector<std::string>& files() {
  static std::vector<std::string> list;
  return list;
}

std::vector<std::string> familiesIn(const std::string& path) {
  std::vector<std::string> out;
  int count = 0;
  FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
  if (!pattern) return out;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    out.emplace_back(reinterpret_cast<const char*>(family));
  }
  FcPatternDestroy(pattern);
  return out;
}

// Every thread's font map caches what fontconfig answered; after a change each has to ask
// again, and layouts measured with the old answers go too. Font maps made later ask fontconfig
// afresh.
void fontConfigurationChanged() {
  ui::detail::forEachShapingContext([](ui::detail::ShapingContext& shaping) {
    PangoFontMap* map = pango_context_get_font_map(shaping.context);
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
    pango_context_changed(shaping.context);
  });
  ui::TextLayout::clearCache();
}

}  // namespace

std::vector<std::string> FontLoader::registerFontFile(const std::string& path) {
  std::vector<std::string> families = familiesIn(path);
  if (families.empty()) {
    foundation::logError("design", "not a font file: {}", path);
    return {};
  }
  if (std::find(files().begin(), files().end(), path) != files().end()) return families;
  if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()))) {
    foundation::logError("design", "fontconfig refused the font file {}", path);
    return {};
  }
  files().push_back(path);
  fontConfigurationChanged();
  foundation::logInfo("design", "font {} registered ({})", path, families.front());
  return families;
}

std::optional<std::string> FontLoader::resourcePathFor(const std::string& name, const std::string& extension) {
  const std::string file = name + "." + extension;
  if (auto p = ui::resourcePath("fonts/" + file)) return p;
  return ui::resourcePath(file);
}

bool FontLoader::loadFont(const std::string& name, const std::string& extension) {
  auto path = resourcePathFor(name, extension);
  if (!path) {
    foundation::logWarning("design", "font {}.{} is not among the resources", name, extension);
    return false;
  }
  return !registerFontFile(*path).empty();
}

void FontLoader::loadFonts(const FontsToLoad& fonts) {
  auto load = [](const std::string& name, FontFileType type) -> std::optional<std::string> {
    auto path = resourcePathFor(name, extension(type));
    if (!path) {
      foundation::logWarning("design", "font {}.{} is not among the resources; keeping the default", name,
                             extension(type));
      return std::nullopt;
    }
    auto families = registerFontFile(*path);
    if (families.empty()) return std::nullopt;
    return families.front();
  };
  if (auto family = load(fonts.regularName, fonts.regularType)) setRegularFamily(*family);
  if (auto family = load(fonts.boldName, fonts.boldType)) setBoldFamily(*family);
}

std::optional<FontFileType> FontLoader::fileType(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (lower == "ttf") return FontFileType::ttf;
  if (lower == "otf") return FontFileType::otf;
  return std::nullopt;
}

const std::vector<std::string>& FontLoader::registeredFiles() { return files(); }

}  // namespace design

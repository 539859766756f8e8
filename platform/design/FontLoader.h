#pragma once
// Makes font files usable by name for this process: registers them with fontconfig and tells
// every thread's pango font map, so labels and measurements see the new families at once. Fonts
// are meant to be loaded at launch, before text is measured: a family measured before its
// file was registered may keep the fallback's line metrics for the rest of the run.

#include <optional>
#include <string>
#include <vector>

namespace design {

enum class FontFileType { ttf, otf };

// The skin's two fonts, by resource name and file type.
struct FontsToLoad {
  std::string regularName;
  FontFileType regularType = FontFileType::ttf;
  std::string boldName;
  FontFileType boldType = FontFileType::ttf;
};

class FontLoader {
 public:
  // Registers one file; answers the families it holds (empty when it could not be added).
  static std::vector<std::string> registerFontFile(const std::string& path);

  // A font of the resources ("fonts/<name>.<ext>", or "<name>.<ext>" at the top); false when
  // there is no such file or it is not a font.
  static bool loadFont(const std::string& name, const std::string& extension);

  // Loads both; each font that loads becomes the family of customFont / customBoldFont. One
  // that does not load is logged and its family stays as it was.
  static void loadFonts(const FontsToLoad& fonts);

  // "ttf" or "otf" (any case); nullopt for anything else.
  static std::optional<FontFileType> fileType(const std::string& name);
  static const char* extension(FontFileType type) { return type == FontFileType::ttf ? "ttf" : "otf"; }

  // Where loadFont found the file; nullopt when it is not among the resources.
  static std::optional<std::string> resourcePathFor(const std::string& name, const std::string& extension);

  // Every file registered so far, in order.
  static const std::vector<std::string>& registeredFiles();
};

}  // namespace design

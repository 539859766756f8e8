#include "platform/viewlayer/HyperlinkLabel.h"

#include <regex>

namespace viewlayer {

HyperlinkLabel::HyperlinkLabel(Passkey key) : LabelText(key) {
  setNumberOfLines(0);
  onLinkTapped = [this](const std::string& link) {
    auto url = foundation::URL::parse(link);
    if (url && didTapOnURL) didTapOnURL(*url);
  };
}

ui::AttributedString HyperlinkLabel::prepareString(const std::string& input) {
  // An address ends at a blank or at the punctuation that usually closes a sentence after it.
  static const std::regex kAddress(R"(https?://[^\s<>"]*[^\s<>".,;:!?)\]])", std::regex::icase);
  ui::AttributedString out;
  std::size_t at = 0;
  for (auto it = std::sregex_iterator(input.begin(), input.end(), kAddress); it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    out.append(input.substr(at, static_cast<std::size_t>(m.position()) - at));
    ui::TextAttributes link;
    link.link = m.str();
    link.underline = ui::UnderlineStyle::single;
    out.append(m.str(), link);
    at = static_cast<std::size_t>(m.position() + m.length());
  }
  out.append(input.substr(at));
  return out;
}

}  // namespace viewlayer

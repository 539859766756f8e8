#pragma once
// A label whose web addresses are links: prepareString() turns a text into one with each http
// or https address underlined and tappable, txtValue shows it, and a tap on an address calls
// didTapOnURL with it. Nothing but web addresses becomes a link.

#include <functional>
#include <string>

#include "platform/foundation/URL.h"
#include "platform/viewlayer/LabelText.h"

namespace viewlayer {

class HyperlinkLabel : public LabelText {
 public:
  HyperlinkLabel(Passkey key);
  std::string typeName() const override { return "HyperlinkLabel"; }

  static ui::AttributedString prepareString(const std::string& input);

  const ui::AttributedString& txtValue() const { return attributedText(); }
  void setTxtValue(ui::AttributedString value) { setAttributedText(std::move(value)); }

  std::function<void(const foundation::URL&)> didTapOnURL;
};

}  // namespace viewlayer

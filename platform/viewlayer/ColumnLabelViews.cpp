#include "platform/engine/Localisation.h"
#include "platform/viewlayer/FourLabelView.h"
#include "platform/viewlayer/TwoLabelView.h"

namespace viewlayer {

FourLabelView::Texts FourLabelView::tableListTitles() {
  return {engine::clean("LABEL.TABLE"), engine::clean("LABEL.PLAYERS"), engine::clean("TEXT.HIGHESTSTACK"),
          engine::clean("TEXT.LOWESTSTACK")};
}

void FourLabelView::setup() {
  style(0);
  setTexts(tableListTitles());
}

TwoLabelView::Texts TwoLabelView::playerTitles() { return {engine::clean("LABEL.NAME"), engine::clean("LABEL.CHIPS")}; }

void TwoLabelView::setup() {
  style(0);
  setTexts(playerTitles());
}

}  // namespace viewlayer

/*
 * Connects an incoming chat line to the bubbles and sounds: showingFor decides, and showChatLine
 * carries out the parts it allows.
 */
#include "chat/table/TableChatMaker.h"

#include "chat/table/ChatShowing.h"
#include "chat/table/MessageBubbles.h"
#include "platform/engine/EnginePreferences.h"

namespace chat {

std::shared_ptr<TableChatPanel> TableChatMaker::makePanel(std::shared_ptr<engine::CurrentTableProvider> provider) {
  return std::make_shared<ChatPanel>(ui::View::make<ChatTabView>(std::move(provider)));
}

void TableChatMaker::showChatLine(ui::View& container, ui::View& seat, const engine::TableChatMessage& line,
                                  bool senderMuted) {
  const auto prefs = engine::EnginePreferences::standard();
  // The preferences are read for each line, so a changed setting applies from the next line on.
  const LineShowing showing =
      showingFor(line, prefs.emoticonGifMuteState(), prefs.emoticonTextMuteState(), senderMuted);
  if (showing.bubble) showMessageBubbleForPlayer(container, seat, line.playerID, line.text);
  // The id is optional, so it is tested before it is dereferenced.
  if (showing.sticker && line.emoticonId) showStickerForPlayer(container, seat, line.playerID, *line.emoticonId);
  if (showing.sound && line.emoticonId) playEmoticonSound(*line.emoticonId);
}

void installTableChat() {
  // An earlier maker stays in place, which makes a second call harmless.
  if (!TableChat::maker()) TableChat::install(std::make_shared<TableChatMaker>());
}

}  // namespace chat

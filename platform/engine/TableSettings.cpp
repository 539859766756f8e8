#include "platform/engine/TableSettings.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/UIMessageDisplayer.h"

namespace engine {

namespace ts = table_settings;

namespace {

namespace keys {
constexpr const char* autoMuckEnabled = "engine.auto_muck_enabled";
constexpr const char* autoBringInEnabled = "engine.auto_bring_in_enabled";
constexpr const char* neverRabbitHunting = "engine.never_rabbit_hunting";
constexpr const char* isMuted = "engine.is_muted";
constexpr const char* jumpToTableEnabled = "engine.jump_to_table_enabled";
constexpr const char* warnWhenFolding = "engine.warn_when_folding";
}  // namespace keys

struct Records {
  // The lobby's rows are decoded on a worker too, and each decode records its table's straddle.
  std::mutex straddleLock;
  std::map<int64_t, bool> straddleOffered;
  std::map<int64_t, bool> straddleChoice;
  std::optional<bool> autoMuckInForce;  // what the room last confirmed
};
Records& records() {
  static Records r;
  return r;
}

// The room's message, and the panels redrawn with what is in force.
void reportRefusal(const RoomEvent& reply) {
  std::string message = reply.error && !reply.error->message.empty() ? reply.error->message : clean("TEXT.ERROR");
  UIMessageDisplayer::shared().showPopupWithTitle(clean("TEXT.ERROR"), message, MessageAction{clean("BUTTON.CLOSE")},
                                                  false);
  postNotification(NotificationNames::tableUpdated);
}

std::optional<bool> boolValue(const Json& payload) {
  auto it = payload.is_object() ? payload.find(ts::kValue) : payload.end();
  if (!payload.is_object() || it == payload.end()) return std::nullopt;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number_integer()) return it->get<int64_t>() != 0;
  return std::nullopt;
}

}  // namespace

TablePreferences TablePreferences::standard() { return TablePreferences(foundation::Preferences::standard()); }

bool TablePreferences::autoMuckEnabled() const { return store_->boolean(keys::autoMuckEnabled, false); }
void TablePreferences::setAutoMuckEnabled(bool on) { store_->set(keys::autoMuckEnabled, on); }
bool TablePreferences::autoBringInEnabled() const { return store_->boolean(keys::autoBringInEnabled, false); }
void TablePreferences::setAutoBringInEnabled(bool on) { store_->set(keys::autoBringInEnabled, on); }
bool TablePreferences::neverRabbitHunting() const { return store_->boolean(keys::neverRabbitHunting, false); }
void TablePreferences::setNeverRabbitHunting(bool on) { store_->set(keys::neverRabbitHunting, on); }
bool TablePreferences::isMuted() const { return store_->boolean(keys::isMuted, false); }
void TablePreferences::setIsMuted(bool on) {
  store_->set(keys::isMuted, on);
  SoundManager::shared().muted = on;
}
bool TablePreferences::jumpToTableEnabled() const { return store_->boolean(keys::jumpToTableEnabled, true); }
void TablePreferences::setJumpToTableEnabled(bool on) { store_->set(keys::jumpToTableEnabled, on); }
bool TablePreferences::warnWhenFolding() const { return store_->boolean(keys::warnWhenFolding, true); }
void TablePreferences::setWarnWhenFolding(bool on) { store_->set(keys::warnWhenFolding, on); }

void TablePreferences::resetToDefaults() {
  for (const char* key : {keys::autoMuckEnabled, keys::autoBringInEnabled, keys::neverRabbitHunting, keys::isMuted,
                          keys::jumpToTableEnabled, keys::warnWhenFolding})
    store_->remove(key);
  SoundManager::shared().muted = false;
}

bool straddleOffered(int64_t tableId) {
  std::lock_guard lock(records().straddleLock);
  auto it = records().straddleOffered.find(tableId);
  return it != records().straddleOffered.end() && it->second;
}
void setStraddleOffered(int64_t tableId, bool offered) {
  std::lock_guard lock(records().straddleLock);
  records().straddleOffered[tableId] = offered;
}
bool straddleChoice(int64_t tableId) {
  auto it = records().straddleChoice.find(tableId);
  return it != records().straddleChoice.end() && it->second;
}
void setStraddleChoice(int64_t tableId, bool on) { records().straddleChoice[tableId] = on; }

void setAutoMuck(int value) {
  const bool wanted = value != 0;
  Socket::shared().request(ts::kSetAutoMuck, Json{{ts::kValue, value}}, [wanted](RoomEvent&& reply) {
    auto prefs = TablePreferences::standard();
    auto& inForce = records().autoMuckInForce;
    if (reply.ok()) {
      inForce = boolValue(reply.payload).value_or(wanted);
      if (*inForce != prefs.autoMuckEnabled()) prefs.setAutoMuckEnabled(*inForce);
      return;
    }
    prefs.setAutoMuckEnabled(inForce.value_or(!wanted));
    reportRefusal(reply);
  });
}

void setAutoBringIn(int value) {
  // The room keeps it for the stud tables' bring-in; a refusal puts the switch back.
  const bool wanted = value != 0;
  Socket::shared().request(ts::kSetAutoBringIn, Json{{ts::kValue, value}}, [wanted](RoomEvent&& reply) {
    if (reply.ok()) return;
    TablePreferences::standard().setAutoBringInEnabled(!wanted);
    reportRefusal(reply);
  });
}

void setRunItTwice(int64_t tableId, int value) {
  // Nothing is kept here: the player's record at the table shows the new state once the room
  // has it.
  Socket::shared().request(ts::kSetRunItTwice, Json{{"tableId", tableId}, {ts::kValue, value}}, [](RoomEvent&& reply) {
    if (!reply.ok()) reportRefusal(reply);
  });
}

void setStraddleForTable(int64_t tableId, bool value) {
  Socket::shared().request(ts::kSetStraddle, Json{{"tableId", tableId}, {ts::kValue, value}},
                           [tableId, value](RoomEvent&& reply) {
                             if (reply.ok()) {
                               setStraddleChoice(tableId, boolValue(reply.payload).value_or(value));
                               return;
                             }
                             setStraddleChoice(tableId, !value);
                             reportRefusal(reply);
                           });
}

void castSpell(int64_t tournamentId, int64_t tableId, int spellId, std::optional<int64_t> targetId) {
  Json payload{{"tournamentId", tournamentId}, {"tableId", tableId}, {ts::kSpellId, spellId}};
  if (targetId) payload[ts::kTargetId] = *targetId;
  Socket::shared().request(ts::kCastSpell, std::move(payload), [](RoomEvent&& reply) {
    if (!reply.ok()) reportRefusal(reply);
  });
}

void resetTableSettingsForTesting() {
  Records& r = records();
  {
    std::lock_guard lock(r.straddleLock);
    r.straddleOffered.clear();
  }
  r.straddleChoice.clear();
  r.autoMuckInForce.reset();
}

}  // namespace engine

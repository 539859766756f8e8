#pragma once
// The table's heads-up rules: every flag and text the table screens show follows from the open
// table's state through one of these functions, and nothing else decides them. Each is a plain
// function of the ActiveTableModel; ActiveTableModel's members of the same names call them.

#include <optional>
#include <string>
#include <utility>

namespace engine {

class ActiveTableModel;

namespace rules {

bool showsDrawDetail(const ActiveTableModel& t);
bool showsPotAmount(const ActiveTableModel& t);
bool showsChat(const ActiveTableModel& t);
bool showsTipDealer(const ActiveTableModel& t);
bool canAddChips(const ActiveTableModel& t);
bool showsSitoutButton(const ActiveTableModel& t);
bool showsBattleshipToggle(const ActiveTableModel& t);
bool canPostBigBlind(const ActiveTableModel& t);
bool canAskRabbitHunting(const ActiveTableModel& t);
bool showsCurrentHand(const ActiveTableModel& t);
bool showsPreviousHand(const ActiveTableModel& t);
bool showsWaitingList(const ActiveTableModel& t);
bool showsStrengthDetail(const ActiveTableModel& t);
// A draw table's pre-check may be set: a draw runs, others draw before the user, who is still
// in the hand and has not drawn in this round yet.
bool offersDrawPreCheck(const ActiveTableModel& t);

std::string potText(const ActiveTableModel& t);
std::string blindsText(const ActiveTableModel& t);
std::string blindAndNameText(const ActiveTableModel& t);
std::pair<std::string, std::string> titleAndBlinds(const ActiveTableModel& t);
std::string handStrengthText(const ActiveTableModel& t);
std::string noFundsText(const ActiveTableModel& t);
std::optional<std::string> bountyText(const ActiveTableModel& t);

}  // namespace rules
}  // namespace engine

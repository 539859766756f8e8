#pragma once
// The room's settings. Everything the room varies by comes from here, so one config and one
// seed give the same room.

#include <cstdint>
#include <string>

namespace foundation {
class Preferences;
}

namespace engine::room {

struct RoomConfig {
  std::uint64_t seed = 20240601;

  // The demo account's password: $ZARVO_DEMO_PASSWORD, else the preference
  // "room.demo_password", else this default (a local demo room only).
  static constexpr const char* kDefaultDemoPassword = "demo1234";
  std::string demoUser = "demo";
  std::string demoEmail = "demo@zarvo.local";
  std::string demoPassword = kDefaultDemoPassword;

  // Versions the version check answers ("room.current_version", "room.minimum_version").
  std::string currentVersion = "1.0.0";
  std::string minimumVersion = "1.0.0";
  std::string updateUrl = "https://zarvo.local/download";
  // The picture server's address, sent with the game settings; set when the server starts.
  std::string resourceBaseURL;
  // The port the picture server listens at ("room.picture_port"); 0, or one that is taken: a
  // port the system picks.
  int picturePort = 0;

  // Timing on the run loop clock, in seconds.
  double connectDelay = 0.3;    // handshake after the transport opens
  double reconnectDelay = 0.8;  // a resumed session takes longer: the room restores it
  double answerDelay = 0.02;    // a server's usual turnaround
  double resumeWindow = 60;     // how long a dropped session may be resumed
  double tokenLifetime = 7 * 24 * 3600;
  double codeLifetime = 15 * 60;
  double lobbyUpdateInterval = 2.0;
  // Chance per lobby tick that a quiet cash table closes, and (apart) that a new one opens.
  double tableTurnover = 0.1;

  int passwordIterations = 10000;

  // Where forgotten-password mails are appended as JSON lines; empty keeps them in memory only.
  std::string outboxPath;

  // Where the cashier keeps the books (balances and movements), written atomically after each
  // change ("room.books"); empty keeps them in memory only.
  std::string booksPath;
  // Where issue reports are filed with their screenshots ("room.reports"); empty keeps them in
  // memory only.
  std::string reportsDir;
  // Where the hand history keeps its sessions, one file each ("room.hand_history"); empty keeps
  // them in memory only.
  std::string historyDirectory;
  // The web shop's departments the room has open, sent with the game settings; the main menu
  // offers the shop while one is.
  struct WebShop {
    bool chips = true, tickets = true, avatars = false, bundles = false;
  } webShop;
  // Seconds a withdrawal stays pending, and may be cancelled, before it is paid out.
  double withdrawalHold = 24 * 3600;

  // Lobby size.
  int cashTables = 120;
  int sitAndGos = 40;
  int tournaments = 40;
  int spinAndGos = 12;
  // Sit-and-gos and Spin&Gos bots fill and play at once without a player; the others wait
  // until a player registers ("room.bot_sit_and_gos"). Each costs the room's loop a table's
  // hands around the clock; negative: every one.
  int botSitAndGos = 4;

  // Wall-clock time (seconds since 1970) at which the room's clock read 0; tournament start
  // dates are laid out from it. Zero means "now" when the room starts.
  double wallClockAtStart = 0;

  // Applies the environment and the preferences over the defaults.
  static RoomConfig fromSettings(const foundation::Preferences* preferences);
};

}  // namespace engine::room

#pragma once
// The lobby as the engine holds it: the entries of the last lobby answer, kept current by the
// room's live updates. Posts lobbyTablesChanged when a new answer lands, and the live-lobby
// notifications as updates arrive.
//
// A big answer is decoded on a worker thread and handed back through the main queue, so the
// main thread never spends the tens of milliseconds ten thousand rows take. Only the answer to
// the latest request lands; live updates that arrive while it decodes are applied over it.
//
// After the answer, the room sends what changes as numbered deltas (rows added, changed,
// removed). Each is checked whole before any of it is applied; one that does not follow the
// last (a gap), names a row the list does not hold, or does not parse leaves the list as it
// is and asks for the whole list again (onResyncNeeded).

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/engine/LobbyRows.h"
#include "platform/engine/LobbyTable.h"
#include "platform/foundation/Json.h"

namespace engine {

class LobbyManager {
 public:
  static LobbyManager& shared();
  ~LobbyManager();
  LobbyManager(const LobbyManager&) = delete;
  LobbyManager& operator=(const LobbyManager&) = delete;

  // In the room's order. A change replaces the row it changes, so rows handed out stay as
  // they were (the lists built from them are rebuilt on the notifications).
  const LobbyRows& rows() const { return tables_; }
  const LobbyTable* table(int64_t id) const;
  LobbyRow row(int64_t id) const;
  std::size_t size() const { return tables_.size(); }
  // Bumped by every change of the rows.
  uint64_t version() const { return version_; }
  // Empties the list (a new request follows); posts nothing. Deltas wait for the next answer.
  void clear();
  // A request was sent and its answer has not landed yet.
  bool isLoading() const { return awaited_ != 0; }

  // --- Fed by the socket ---
  // A new lobby request; returns the generation its answer must carry.
  uint64_t requestSent();
  // The answer {tables: [row]}; an answer of an older generation is dropped.
  void tablesReceived(foundation::Json answer, uint64_t generation);
  // The request failed: nothing changes, the loading mark goes.
  void requestFailed(uint64_t generation);
  void ringUpdated(const foundation::Json& payload);         // {tables: [row]}
  void tournamentsUpdated(const foundation::Json& payload);  // {tournaments: [row]}
  void ringSelected(const foundation::Json& payload);        // {tableId, seats}
  // {seq, added: [row], changed: [row], removed: [id]}
  void deltaReceived(const foundation::Json& payload);
  // Told true when a request goes out, false when its answer landed or it failed.
  std::function<void(bool)> onLoadingChanged;
  // Set by the socket: sends a new lobby request, whose answer replaces the list.
  std::function<void()> onResyncNeeded;
  // Number of the last answer or delta applied; nothing before an answer carrying one.
  std::optional<uint64_t> sequence() const { return seq_; }
  void tournamentInfoReceived(const TournamentInfo& info);
  // Changes the row of a listed tournament (the tournament manager's details and state);
  // false when the lobby does not list it.
  bool updateTournament(int64_t id, const std::function<void(LobbyTable&)>& change);

  // Answers with at least this many rows decode on a worker thread.
  std::size_t workerThreshold = 1000;

  // Decodes {tables: [row]} into entries; rows without an id are skipped (and counted).
  static std::vector<LobbyTable> decode(const foundation::Json& answer, double now, std::size_t* skipped = nullptr);

  // Waits for the workers to finish; their results are then on the main queue (tests).
  void joinWorkersForTesting();
  void resetForTesting();

 private:
  LobbyManager() = default;
  void land(std::vector<LobbyTable> tables, uint64_t generation, std::size_t skipped, std::optional<uint64_t> seq);
  // Applies rows of a live update; returns the rows it replaced, in order.
  LobbyRows applyRows(const foundation::Json& rows);
  // Replaces the row at index i with a changed copy.
  void change(std::size_t i, const std::function<void(LobbyTable&)>& edit);
  static void postLive(const LobbyRows& changed);
  enum class DeltaResult { applied, stale, bad };
  DeltaResult applyDelta(const foundation::Json& payload);
  void resync(const char* why);
  void reindex();
  void reapWorkers(bool all);

  LobbyRows tables_;
  uint64_t version_ = 0;
  std::unordered_map<int64_t, std::size_t> index_;
  uint64_t generation_ = 0;
  uint64_t awaited_ = 0;                       // the generation being decoded or waited for; 0 when none
  std::vector<foundation::Json> heldUpdates_;  // live rows that arrived while an answer was pending
  std::vector<foundation::Json> heldDeltas_;   // deltas that arrived while an answer was pending
  std::optional<uint64_t> seq_;

  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Worker> workers_;
};

}  // namespace engine

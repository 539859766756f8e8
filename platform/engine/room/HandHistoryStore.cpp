#include "platform/engine/room/HandHistoryStore.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/engine/HandHistoryProtocol.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/poker/HandEngine.h"
#include "platform/engine/room/TableSession.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"

namespace engine::room {

using foundation::Json;
namespace hp = engine::protocol::history;
namespace p = engine::protocol;

namespace {

constexpr int kFileVersion = 1;
constexpr const char* kPrefix = "session-";
constexpr const char* kSuffix = ".jsonl";

std::vector<std::string> texts(const std::vector<poker::Card>& cards) {
  std::vector<std::string> out;
  out.reserve(cards.size());
  for (auto c : cards) out.push_back(c.text());
  return out;
}

const char* blindName(poker::BlindType t) {
  switch (t) {
    case poker::BlindType::Ante:
      return "ante";
    case poker::BlindType::SmallBlind:
      return "sb";
    case poker::BlindType::BigBlind:
      return "bb";
    case poker::BlindType::Straddle:
      return "straddle";
    case poker::BlindType::BringIn:
      return "bringin";
  }
  return "bb";
}

Json stepJson(const HistoryStep& s) {
  Json j{{"k", s.kind}};
  if (s.seat >= 0) j["s"] = s.seat;
  if (!s.type.empty()) j["t"] = s.type;
  if (s.amount) j["a"] = s.amount;
  if (s.total) j["b"] = s.total;
  if (s.allIn) j["ai"] = true;
  if (!s.cards.empty()) j["c"] = s.cards;
  if (!s.pots.empty()) j["p"] = s.pots;
  if (!s.shares.empty()) {
    Json shares = Json::array();
    for (auto [seat, amount] : s.shares) shares.push_back(Json::array({seat, amount}));
    j["w"] = shares;
  }
  return j;
}

HistoryStep stepFromJson(const Json& j) {
  HistoryStep s;
  s.kind = j.at("k").get<std::string>();
  s.seat = j.value("s", -1);
  s.type = j.value("t", std::string());
  s.amount = j.value("a", std::int64_t{0});
  s.total = j.value("b", std::int64_t{0});
  s.allIn = j.value("ai", false);
  if (j.contains("c")) s.cards = j.at("c").get<std::vector<std::string>>();
  if (j.contains("p")) s.pots = j.at("p").get<std::vector<std::int64_t>>();
  if (j.contains("w"))
    for (const auto& w : j.at("w")) s.shares.emplace_back(w.at(0).get<int>(), w.at(1).get<std::int64_t>());
  return s;
}

Json sessionHeader(const SessionRecord& s) {
  return Json{{"version", kFileVersion},     {"id", s.id},
              {"account", s.account},        {"kind", s.kind},
              {"tableId", s.tableId},        {"tournamentId", s.tournamentId},
              {"tableName", s.tableName},    {"start", s.start},
              {"variant", s.variant},        {"limit", s.limit},
              {"currencyId", s.currencyId},  {"smallBlind", s.smallBlind},
              {"startAmount", s.startAmount}};
}

std::optional<SessionRecord> sessionFromHeader(const Json& j) {
  if (!j.is_object() || j.value("version", 0) != kFileVersion) return std::nullopt;
  try {
    SessionRecord s;
    s.id = j.at("id").get<std::int64_t>();
    s.account = j.at("account").get<std::int64_t>();
    s.kind = j.at("kind").get<int>();
    s.tableId = j.at("tableId").get<std::int64_t>();
    s.tournamentId = j.value("tournamentId", std::int64_t{0});
    s.tableName = j.at("tableName").get<std::string>();
    s.start = j.at("start").get<double>();
    s.variant = j.at("variant").get<int>();
    s.limit = j.at("limit").get<int>();
    s.currencyId = j.at("currencyId").get<int>();
    s.smallBlind = j.at("smallBlind").get<std::int64_t>();
    s.startAmount = j.at("startAmount").get<std::int64_t>();
    if (s.id <= 0 || (s.kind != 0 && s.kind != 1)) return std::nullopt;
    s.open = false;  // a session read back from disk is over: its table was left with the room
    return s;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::int64_t> idOfFile(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  std::string prefix = kPrefix, suffix = kSuffix;
  if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  try {
    return std::stoll(digits);
  } catch (...) {
    return std::nullopt;
  }
}

// Reads a hand's line only as far as its own "id" (the top level's, written early), for the
// index made at start; the rest of the line is read with the session's hands.
class HandIdReader : public nlohmann::json_sax<Json> {
 public:
  std::optional<std::int64_t> id;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t v) override { return value(v); }
  bool number_unsigned(number_unsigned_t v) override {
    return v <= static_cast<number_unsigned_t>(INT64_MAX) ? value(static_cast<std::int64_t>(v)) : value();
  }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override {
    ++depth_;
    return !wantsId_;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    return !wantsId_;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool key(string_t& k) override {
    wantsId_ = depth_ == 1 && k == "id";
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Stops at the id's value, whatever it is.
  bool value(std::optional<std::int64_t> v = std::nullopt) {
    if (!wantsId_) return true;
    id = v;
    return false;
  }
  int depth_ = 0;
  bool wantsId_ = false;
};

std::optional<std::int64_t> handIdOf(std::string_view line) {
  HandIdReader reader;
  Json::sax_parse(line.begin(), line.end(), &reader);
  return reader.id;
}

Json sessionWire(const SessionRecord& s) {
  Json j{{hp::kId, s.id},
         {hp::kStartTime, HandHistoryStore::serverDate(s.start)},
         {hp::kTableName, s.tableName},
         {hp::kHandCount, static_cast<std::int64_t>(s.handCount())},
         {hp::kStartAmount, s.startAmount},
         {hp::kVariant, s.variant},
         {hp::kLimit, s.limit},
         {hp::kSmallBlind, s.smallBlind},
         {hp::kCurrencyId, s.currencyId},
         {hp::kKind, s.kind}};
  if (auto end = s.endAmount()) j[hp::kEndAmount] = *end;
  return j;
}

Json handWire(const HandRecord& h, const SessionRecord& s) {
  return Json{
      {hp::kId, h.id},         {hp::kCards, h.cards},           {hp::kDate, HandHistoryStore::serverDate(h.date)},
      {hp::kResult, h.result}, {hp::kCurrencyId, s.currencyId}, {hp::kMainPot, h.mainPot},
      {hp::kWinner, h.winner}, {hp::kVariant, s.variant},       {hp::kSessionId, s.id}};
}

}  // namespace

HandHistoryStore::HandHistoryStore(std::string directory) : directory_(std::move(directory)) {
  if (!directory_.empty()) load();
}

std::string HandHistoryStore::serverDate(double secondsSince1970) {
  static const foundation::DateFormatter formatter(hp::kServerDatePattern);
  return formatter.string(foundation::Date::fromSeconds(secondsSince1970));
}

bool HandHistoryStore::handles(const std::string& name) {
  return name == hp::kSessions || name == hp::kHands || name == hp::kRecent;
}

// --- Recording ---

std::string HandHistoryStore::pathOf(std::int64_t sessionId) const {
  return (std::filesystem::path(directory_) / (kPrefix + std::to_string(sessionId) + kSuffix)).string();
}

void HandHistoryStore::append(const SessionRecord& session, const Json& line) {
  if (directory_.empty()) return;
  if (!foundation::appendToFile(pathOf(session.id), line.dump() + "\n"))
    foundation::logError("history", "session {} could not be written to {}", session.id, pathOf(session.id));
}

SessionRecord& HandHistoryStore::openSession(std::int64_t account, const TableFacts& table, std::int64_t startAmount,
                                             double now) {
  auto key = std::make_pair(account, table.tournamentId ? -table.tournamentId : table.tableId);
  if (auto it = open_.find(key); it != open_.end()) return sessions_[sessionIndex_.at(it->second)];
  SessionRecord s;
  s.id = nextSessionId_++;
  s.account = account;
  s.kind = table.tournamentId ? 1 : 0;
  s.tableId = table.tableId;
  s.tournamentId = table.tournamentId;
  s.tableName = table.name;
  s.start = now;
  s.variant = table.variant;
  s.limit = table.limit;
  s.currencyId = table.currencyId;
  s.smallBlind = table.smallBlind;
  s.startAmount = startAmount;
  sessionIndex_[s.id] = sessions_.size();
  open_[key] = s.id;
  sessions_.push_back(std::move(s));
  append(sessions_.back(), sessionHeader(sessions_.back()));
  return sessions_.back();
}

const HandRecord& HandHistoryStore::add(std::int64_t account, const TableFacts& table, HandRecord hand,
                                        std::int64_t stackBefore) {
  SessionRecord& s = openSession(account, table, stackBefore, hand.date);
  hand.id = nextHandId_++;
  hand.sessionId = s.id;
  handIndex_[hand.id] = {sessionIndex_.at(s.id), s.hands.size()};
  s.hands.push_back(std::move(hand));
  append(s, handJson(s.hands.back()));
  return s.hands.back();
}

void HandHistoryStore::seatLeft(std::int64_t tableId, std::int64_t account) {
  auto it = open_.find({account, tableId});
  if (it == open_.end()) return;
  sessions_[sessionIndex_.at(it->second)].open = false;
  open_.erase(it);
}

void HandHistoryStore::handPlayed(const TableSession& table, const poker::HandEngine& hand, double now) {
  const auto& config = hand.config();
  // The seats as they sat down for the hand, by number.
  std::map<int, const poker::SeatConfig*> configured;
  for (const auto& sc : config.seats) configured[sc.seat] = &sc;
  std::vector<int> users;
  for (const auto& st : hand.seats()) {
    if (!st.dealtIn || st.seat < 0 || st.seat >= static_cast<int>(table.seats().size())) continue;
    const auto& seat = table.seats()[static_cast<std::size_t>(st.seat)];
    if (!seat.free() && !seat.bot) users.push_back(st.seat);
  }
  if (users.empty()) return;

  HandRecord base;
  base.date = now;
  base.button = hand.button();
  base.seatCount = static_cast<int>(table.seats().size());
  base.smallBlind = config.stakes.smallBlind;
  base.bigBlind = config.stakes.bigBlind;
  base.board = texts(hand.board());
  std::map<int, std::vector<std::string>> shown;
  for (const auto& sh : hand.result().shown) shown[sh.seat] = texts(sh.cards);
  for (const auto& ev : hand.events()) {
    HistoryStep s;
    if (auto* e = std::get_if<poker::event::BlindPosted>(&ev)) {
      s = HistoryStep{"blind", e->seat, blindName(e->type), e->amount, 0, e->allIn, {}, {}, {}};
    } else if (auto* e = std::get_if<poker::event::ActionTaken>(&ev)) {
      s = HistoryStep{"action", e->seat, poker::actionName(e->type), e->added, e->totalBet, e->allIn, {}, {}, {}};
    } else if (auto* e = std::get_if<poker::event::BetReturned>(&ev)) {
      s = HistoryStep{"return", e->seat, {}, e->amount, 0, false, {}, {}, {}};
    } else if (auto* e = std::get_if<poker::event::BetsCollected>(&ev)) {
      s.kind = "collect";
      for (const auto& pot : e->pots) s.pots.push_back(pot.amount);
    } else if (auto* e = std::get_if<poker::event::BoardDealt>(&ev)) {
      if (e->run == 2) continue;  // the replay shows the first run's board
      s.kind = "board";
      s.cards = texts(e->cards);
    } else if (auto* e = std::get_if<poker::event::PotAwarded>(&ev)) {
      if (e->run == 2) continue;
      s.kind = "award";
      s.amount = e->amount;
      for (const auto& share : e->shares) s.shares.emplace_back(share.seat, share.amount);
    } else {
      continue;
    }
    base.steps.push_back(std::move(s));
  }
  const auto& result = hand.result();
  if (!result.pots.empty()) {
    base.mainPot = result.pots.front().amount;
    std::string winner;
    for (const auto& share : result.pots.front().shares) {
      const auto& seat = table.seats()[static_cast<std::size_t>(share.seat)];
      if (!winner.empty()) winner += ", ";
      winner += seat.name;
    }
    base.winner = winner;
  }

  TableFacts facts;
  facts.tableId = table.id();
  facts.tournamentId = table.tournamentId();
  facts.name = table.entry().name;
  facts.variant = table.entry().variant;
  facts.limit = table.entry().limit;
  facts.currencyId = table.entry().currencyId;
  facts.smallBlind = config.stakes.smallBlind;

  for (int user : users) {
    HandRecord h = base;
    std::int64_t account = table.seats()[static_cast<std::size_t>(user)].playerId;
    for (const auto& st : hand.seats()) {
      if (!st.dealtIn) continue;
      HistorySeat hs;
      hs.seat = st.seat;
      const auto& seat = table.seats()[static_cast<std::size_t>(st.seat)];
      hs.playerId = seat.playerId;
      hs.name = seat.name;
      auto c = configured.find(st.seat);
      hs.stack = c != configured.end() ? c->second->stack : st.stack + st.committed;
      if (st.seat == user) {
        hs.cards = texts(st.cards);
        h.cards = poker::cardsText(st.cards);
        h.result = static_cast<std::int64_t>(result.wonBy(st.seat)) - static_cast<std::int64_t>(st.committed);
        h.stackAfter = st.stack;
      } else if (auto sh = shown.find(st.seat); sh != shown.end()) {
        hs.cards = sh->second;
      }
      h.seats.push_back(std::move(hs));
    }
    std::int64_t before = 0;
    for (const auto& hs : h.seats)
      if (hs.seat == user) before = hs.stack;
    add(account, facts, std::move(h), before);
  }
}

// --- Encoding ---

Json HandHistoryStore::handJson(const HandRecord& h) {
  Json seats = Json::array();
  for (const auto& s : h.seats)
    seats.push_back(
        Json{{"seat", s.seat}, {"id", s.playerId}, {"name", s.name}, {"stack", s.stack}, {"cards", s.cards}});
  Json steps = Json::array();
  for (const auto& s : h.steps) steps.push_back(stepJson(s));
  return Json{{"id", h.id},           {"session", h.sessionId},   {"date", h.date},
              {"button", h.button},   {"seatCount", h.seatCount}, {"sb", h.smallBlind},
              {"bb", h.bigBlind},     {"seats", seats},           {"steps", steps},
              {"board", h.board},     {"cards", h.cards},         {"result", h.result},
              {"mainPot", h.mainPot}, {"winner", h.winner},       {"stackAfter", h.stackAfter}};
}

std::optional<HandRecord> HandHistoryStore::handFromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  try {
    HandRecord h;
    h.id = j.at("id").get<std::int64_t>();
    h.sessionId = j.at("session").get<std::int64_t>();
    h.date = j.at("date").get<double>();
    h.button = j.at("button").get<int>();
    h.seatCount = j.at("seatCount").get<int>();
    h.smallBlind = j.at("sb").get<std::int64_t>();
    h.bigBlind = j.at("bb").get<std::int64_t>();
    for (const auto& s : j.at("seats"))
      h.seats.push_back(HistorySeat{s.at("seat").get<int>(), s.at("id").get<std::int64_t>(),
                                    s.at("name").get<std::string>(), s.at("stack").get<std::int64_t>(),
                                    s.at("cards").get<std::vector<std::string>>()});
    for (const auto& s : j.at("steps")) h.steps.push_back(stepFromJson(s));
    h.board = j.at("board").get<std::vector<std::string>>();
    h.cards = j.at("cards").get<std::string>();
    h.result = j.at("result").get<std::int64_t>();
    h.mainPot = j.at("mainPot").get<std::int64_t>();
    h.winner = j.at("winner").get<std::string>();
    h.stackAfter = j.at("stackAfter").get<std::int64_t>();
    if (h.id <= 0 || h.seatCount <= 0 || h.seatCount > 10) return std::nullopt;
    for (const auto& s : h.seats)
      if (s.seat < 0 || s.seat >= h.seatCount) return std::nullopt;
    return h;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// --- Loading ---

void HandHistoryStore::load() {
  std::error_code ec;
  if (!std::filesystem::is_directory(directory_, ec)) return;
  std::vector<std::pair<std::int64_t, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
    if (auto id = idOfFile(entry.path())) files.emplace_back(*id, entry.path().string());
  }
  std::sort(files.begin(), files.end());
  for (const auto& [id, path] : files) {
    if (indexFile(path)) continue;
    auto aside = foundation::setFileAside(path);
    foundation::logError("history", "the hand history at {} cannot be read; set aside as {}", path,
                         aside.value_or("(not moved)"));
  }
}

bool HandHistoryStore::indexFile(const std::string& path) {
  auto file = foundation::readStoreFile(path);
  if (file.status != foundation::StoreFile::Status::read) return false;
  std::optional<SessionRecord> session;
  std::vector<std::int64_t> ids;
  std::string_view last;
  std::size_t start = 0;
  const std::string& text = file.text;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without its end was cut short by a crash: the file is not whole.
    if (end == std::string::npos) return false;
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!session) {
      auto j = foundation::parseJson(line);
      if (!j) return false;
      session = sessionFromHeader(*j);
      if (!session) return false;
      continue;
    }
    auto id = handIdOf(line);
    if (!id || *id <= 0 || handIndex_.count(*id)) return false;
    ids.push_back(*id);
    last = line;
  }
  if (!session || sessionIndex_.count(session->id) || idOfFile(path) != session->id) return false;
  std::vector<std::int64_t> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
  if (!ids.empty()) {
    // The last hand, read whole, gives the session's end.
    auto j = foundation::parseJson(last);
    auto hand = j ? handFromJson(*j) : std::nullopt;
    if (!hand || hand->sessionId != session->id || hand->id != ids.back()) return false;
    session->handsRead = false;
    session->indexedHands = ids.size();
    session->indexedEnd = hand->stackAfter;
  }
  std::size_t index = sessions_.size();
  sessionIndex_[session->id] = index;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    handIndex_[ids[i]] = {index, i};
    nextHandId_ = std::max(nextHandId_, ids[i] + 1);
  }
  nextSessionId_ = std::max(nextSessionId_, session->id + 1);
  sessions_.push_back(std::move(*session));
  return true;
}

const SessionRecord& HandHistoryStore::readHands(std::size_t index) const {
  SessionRecord& s = sessions_[index];
  if (s.handsRead) return s;
  s.handsRead = true;
  const std::string path = pathOf(s.id);
  auto file = foundation::readStoreFile(path);
  std::vector<HandRecord> hands;
  bool whole = file.status == foundation::StoreFile::Status::read;
  const std::string& text = file.text;
  std::size_t start = whole ? text.find('\n') : std::string::npos;  // past the header
  if (start != std::string::npos) ++start;
  while (whole && start != std::string::npos && start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      whole = false;
      break;
    }
    auto j = foundation::parseJson(std::string_view(text.data() + start, end - start));
    start = end + 1;
    auto hand = j ? handFromJson(*j) : std::nullopt;
    // Each hand where the index put it.
    auto at = hand ? handIndex_.find(hand->id) : handIndex_.end();
    if (!hand || hand->sessionId != s.id || at == handIndex_.end() || at->second.first != index ||
        at->second.second != hands.size()) {
      whole = false;
      break;
    }
    hands.push_back(std::move(*hand));
  }
  if (!whole || hands.size() != s.indexedHands) {
    // Left on disk as it is: nothing is lost, and the log says which file to look at.
    foundation::logError("history", "the hands of session {} cannot be read from {}; it shows none", s.id, path);
    hands.clear();
  }
  s.hands = std::move(hands);
  return s;
}

const HandRecord* HandHistoryStore::handAt(std::pair<std::size_t, std::size_t> at, std::int64_t handId) const {
  const SessionRecord& s = readHands(at.first);
  if (at.second >= s.hands.size() || s.hands[at.second].id != handId) return nullptr;
  return &s.hands[at.second];
}

// --- Queries ---

const SessionRecord* HandHistoryStore::session(std::int64_t id) const {
  auto it = sessionIndex_.find(id);
  return it == sessionIndex_.end() ? nullptr : &readHands(it->second);
}

const SessionRecord* HandHistoryStore::sessionOf(std::int64_t account, std::int64_t sessionId) const {
  const SessionRecord* s = session(sessionId);
  return s && s->account == account ? s : nullptr;
}

const HandRecord* HandHistoryStore::hand(std::int64_t account, std::int64_t handId) const {
  auto it = handIndex_.find(handId);
  if (it == handIndex_.end()) return nullptr;
  if (sessions_[it->second.first].account != account) return nullptr;
  return handAt(it->second, handId);
}

Json HandHistoryStore::sessionsJson(std::int64_t account, int kind, std::optional<double> from,
                                    std::optional<double> to, std::int64_t offset,
                                    std::optional<std::int64_t> limit) const {
  Json list = Json::array();
  std::int64_t total = 0;
  for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it) {
    const SessionRecord& s = *it;
    if (s.account != account || s.kind != kind) continue;
    if ((from && s.start < *from) || (to && s.start > *to)) continue;
    if (total++ < offset) continue;
    if (limit && static_cast<std::int64_t>(list.size()) >= *limit) continue;
    list.push_back(sessionWire(s));
  }
  return Json{{hp::kSessionsList, std::move(list)}, {hp::kTotal, total}};
}

std::optional<Json> HandHistoryStore::handsJson(std::int64_t account, std::optional<std::int64_t> sessionId,
                                                std::int64_t offset, std::optional<std::int64_t> limit) const {
  Json list = Json::array();
  std::int64_t total = 0;
  auto take = [&](const HandRecord& h, const SessionRecord& s) {
    if (total++ < offset) return;
    if (limit && static_cast<std::int64_t>(list.size()) >= *limit) return;
    list.push_back(handWire(h, s));
  };
  if (sessionId) {
    const SessionRecord* s = sessionOf(account, *sessionId);
    if (!s) return std::nullopt;
    for (auto h = s->hands.rbegin(); h != s->hands.rend(); ++h) take(*h, *s);
  } else {
    // Hand ids grow with time across every session.
    for (auto it = handIndex_.rbegin(); it != handIndex_.rend(); ++it) {
      const SessionRecord& s = sessions_[it->second.first];
      if (s.account != account) continue;
      const HandRecord* h = handAt(it->second, it->first);
      if (!h) continue;
      take(*h, s);
      if (limit && static_cast<std::int64_t>(list.size()) >= *limit && offset == 0) {
        total = -1;  // the latest hands are asked for without a total
        break;
      }
    }
  }
  Json answer{{hp::kHandsList, std::move(list)}};
  if (total >= 0) answer[hp::kTotal] = total;
  return answer;
}

RoomAnswer HandHistoryStore::answer(std::optional<std::int64_t> account, const std::string& name, const Json& payload) {
  if (!account) return RoomAnswer::failure(p::error::kNotLoggedIn, "sign in to see the hand history");
  auto offset = foundation::jsonOptionalInt(payload, hp::kOffset).value_or(0);
  auto limit = foundation::jsonOptionalInt(payload, hp::kLimitField);
  if (offset < 0 || (limit && *limit < 0))
    return RoomAnswer::failure(p::error::kBadPayload, "negative offset or limit");
  if (name == hp::kSessions) {
    int kind = static_cast<int>(foundation::jsonInt(payload, hp::kKind, 0));
    if (kind != 0 && kind != 1) return RoomAnswer::failure(p::error::kBadPayload, "unknown session kind");
    auto from = foundation::jsonOptionalDouble(payload, hp::kFrom);
    auto to = foundation::jsonOptionalDouble(payload, hp::kTo);
    if (from && to && !(*from < *to)) return RoomAnswer::failure(p::error::kBadPayload, "the date range is empty");
    return RoomAnswer::success(sessionsJson(*account, kind, from, to, offset, limit));
  }
  if (name == hp::kHands) {
    auto sessionId = foundation::jsonOptionalInt(payload, hp::kSessionId);
    if (!sessionId && !limit) return RoomAnswer::failure(p::error::kBadPayload, "a session or a count is needed");
    auto hands = handsJson(*account, sessionId, offset, limit);
    if (!hands) return RoomAnswer::failure(p::error::kNotFound, "no such session");
    return RoomAnswer::success(std::move(*hands));
  }
  // The legacy list: the latest ten hands with their cards.
  Json list = Json::array();
  for (auto it = handIndex_.rbegin(); it != handIndex_.rend() && list.size() < hp::kRecentCount; ++it) {
    const SessionRecord& s = sessions_[it->second.first];
    if (s.account != *account) continue;
    const HandRecord* found = handAt(it->second, it->first);
    if (!found) continue;
    const HandRecord& h = *found;
    list.push_back(
        Json{{hp::kId, h.id}, {hp::kCards, h.cards}, {hp::kVariant, s.variant}, {hp::kDate, serverDate(h.date)}});
  }
  return RoomAnswer::success(Json{{hp::kHandsList, std::move(list)}});
}

}  // namespace engine::room

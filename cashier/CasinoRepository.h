#pragma once
// Where the casino lobby reads its categories and their games. The in-memory repository
// serves a fixed lobby until the room offers one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CasinoGame {
  int id = 0;
  std::string name;
  std::string url;
  friend bool operator==(const CasinoGame&, const CasinoGame&) = default;
};

struct CasinoCategory {
  int id = 0;
  std::string name;
  std::vector<CasinoGame> games;
  friend bool operator==(const CasinoCategory&, const CasinoCategory&) = default;
};

class CasinoRepository {
 public:
  virtual ~CasinoRepository() = default;
  // Every category with a preview of its games.
  virtual std::vector<CasinoCategory> categories() = 0;
  // One category with all its games; none for an unknown id.
  virtual std::optional<CasinoCategory> category(int id) = 0;
};

class InMemoryCasinoRepository : public CasinoRepository {
 public:
  // A few categories of sample games.
  InMemoryCasinoRepository();
  explicit InMemoryCasinoRepository(std::vector<CasinoCategory> categories) : categories_(std::move(categories)) {}

  std::vector<CasinoCategory> categories() override;
  std::optional<CasinoCategory> category(int id) override;

  static constexpr std::size_t kPreviewCount = 4;

 private:
  std::vector<CasinoCategory> categories_;
};

// The repository screens use when they are given none.
std::shared_ptr<CasinoRepository> defaultCasinoRepository();

}  // namespace app

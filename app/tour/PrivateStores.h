#pragma once
// The stores one tour run keeps its state in: a folder made for the run, which the shared
// preferences store and the remote images' disk cache use in place of the user's own (through
// $ZARVO_CONFIG_DIR and $XDG_CACHE_HOME). Every run starts from the same empty stores, and the
// user's settings are neither read nor changed by the switches the tour shows or presses. When
// it goes, the folder goes with it and both variables are put back.
//
// Make it before anything uses the shared preferences store: that store stays in the folder it
// was first opened in, and inForce() says whether that is this one.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app::tour {

// A new, empty folder of this run's own under the temporary directory, named `prefix` and six
// random characters, so two tours at once never share one. The caller removes it; empty (and
// logged) when none could be made.
std::filesystem::path makeRunFolder(const std::string& prefix);

class PrivateStores {
 public:
  PrivateStores();
  ~PrivateStores();
  PrivateStores(const PrivateStores&) = delete;
  PrivateStores& operator=(const PrivateStores&) = delete;

  // The folder was made and the shared preferences store lives in it.
  bool inForce() const;
  // Empty when no folder could be made.
  const std::filesystem::path& directory() const { return directory_; }

 private:
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  void point(const char* name, const std::filesystem::path& to);

  std::filesystem::path directory_;
  std::vector<Saved> saved_;
};

}  // namespace app::tour

#pragma once
// Secrets by service and account. Implementations never write a secret to disk in the clear
// and never log one.

#include <memory>
#include <optional>
#include <string>

namespace foundation {

class Keychain {
 public:
  virtual ~Keychain() = default;

  virtual bool setPassword(const std::string& service, const std::string& account, const std::string& secret) = 0;
  virtual std::optional<std::string> password(const std::string& service, const std::string& account) = 0;
  // True when an entry was there.
  virtual bool remove(const std::string& service, const std::string& account) = 0;
  // "libsecret" or "memory", for diagnostics.
  virtual const char* kind() const = 0;

  // The desktop's secret service when one answers, else a keychain in memory.
  static std::shared_ptr<Keychain> makeDefault();
  // makeDefault() on first use, kept for the process.
  static Keychain& shared();
  // Replaces the shared keychain (tests); nullptr goes back to choosing on next use.
  static void setSharedForTesting(std::shared_ptr<Keychain> keychain);
};

}  // namespace foundation

#pragma once
// The socket's connection states. Callers compare them by position, so the order is fixed:
// 2 is the fallback (no connection; the login screen shows), 4 a connected transport (enough
// for a login over HTTP), 6 a connection on which a login may be sent, 8 a logged-in session.

#include <memory>
#include <string>

namespace engine {

enum class ConnectionStatus : int {
  notConnected = 0,
  connecting = 1,
  disconnected = 2,
  reconnecting = 3,
  connected = 4,
  handshaking = 5,
  readyForLogin = 6,
  loggingIn = 7,
  loggedIn = 8,
};

// The status's display text, localised.
std::string stringToShow(ConnectionStatus status);
const char* toString(ConnectionStatus status);

class ConnectionStatusDelegate {
 public:
  virtual ~ConnectionStatusDelegate() = default;
  virtual void connectionStatusChanged(ConnectionStatus status) = 0;
};

// Adopted by the socket; the shell's dialogs only test that one is present.
class DialogFactoryDelegate {
 public:
  virtual ~DialogFactoryDelegate() = default;
};

}  // namespace engine

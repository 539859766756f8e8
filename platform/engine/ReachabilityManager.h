#pragma once
// Whether the network is reachable. With the local room it always is, unless a test says
// otherwise; a change posts internetChanged.

namespace engine {

class ReachabilityManager {
 public:
  static ReachabilityManager& shared();

  void startMonitoring() { monitoring_ = true; }
  bool isMonitoring() const { return monitoring_; }
  bool isReachable() const { return reachable_; }
  bool reachable() const { return reachable_; }
  // The network went away or came back (tests, the loopback transport).
  void setReachable(bool reachable);

 private:
  ReachabilityManager() = default;
  bool monitoring_ = false;
  bool reachable_ = true;
};

}  // namespace engine

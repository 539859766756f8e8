#pragma once
// Breadcrumbs and events, kept in memory (the last kCapacity) so a crash report or a test can
// read what happened last; each breadcrumb also goes to the log.

#include <deque>
#include <map>
#include <string>

namespace engine {

class Analytics {
 public:
  static Analytics& shared();
  static constexpr std::size_t kCapacity = 200;

  void start() { started_ = true; }
  bool isStarted() const { return started_; }

  // Texts as given, by convention "[EVENT] - <what>".
  static void addBreadcrumb(const std::string& text);
  void logEvent(const std::string& name, std::map<std::string, std::string> parameters = {});

  struct Event {
    std::string name;
    std::map<std::string, std::string> parameters;
  };
  const std::deque<std::string>& breadcrumbs() const { return breadcrumbs_; }
  const std::deque<Event>& events() const { return events_; }
  void clear();

 private:
  Analytics() = default;
  bool started_ = false;
  std::deque<std::string> breadcrumbs_;
  std::deque<Event> events_;
};

}  // namespace engine

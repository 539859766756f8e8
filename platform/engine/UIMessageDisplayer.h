#pragma once
// Server messages for the user (a title, a text, buttons) and who shows them: the displayer
// hands each to its display callback, which the application installs; screens that can show
// such a message adopt Alertable.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct MessageAction {
  std::string title{};
  bool flag = false;  // a destructive or highlighted action, as the server marks it
  std::function<void()> handler{};
};

class Alertable {
 public:
  virtual ~Alertable() = default;
  virtual void showAlert(const std::string& title, const std::string& description, const MessageAction& action,
                         std::optional<int> hideAfter) = 0;
  virtual void showAlert(const std::string& title, const std::string& description,
                         const std::vector<MessageAction>& actions, std::optional<int> hideAfter) = 0;
};

struct EngineMessage {
  struct Single {
    MessageAction action;
    bool hasCancel = false;
  };
  std::string title;
  std::string text;
  std::variant<Single, std::vector<MessageAction>> actions;
  std::optional<int> hideAfter;  // whole seconds
};

class UIMessageDisplayer {
 public:
  static UIMessageDisplayer& shared();

  std::function<void(const EngineMessage&)> display;

  // Without a callback the message is logged and dropped.
  void show(const EngineMessage& message);
  void showPopupWithTitle(const std::string& title, const std::string& message, MessageAction okAction, bool hasCancel,
                          std::optional<int> hideAfter = std::nullopt);
  void showPopupWithTitle(const std::string& title, const std::string& message, std::vector<MessageAction> actions,
                          std::optional<int> hideAfter = std::nullopt);

 private:
  UIMessageDisplayer() = default;
};

}  // namespace engine

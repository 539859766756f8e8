#pragma once
// Handles to pending work and subscriptions.
//
// Cancellable is a shared handle: copies refer to the same work, and dropping it does nothing.
// AnyCancellable owns the work: it cancels when destroyed, which binds a subscription or a
// pending call to the lifetime of whoever holds it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace runloop {

class Cancellable {
 public:
  // An empty handle: cancel() does nothing and isCancelled() stays false.
  Cancellable() = default;
  // onCancel runs once, on the first cancel(), on the thread that cancels.
  explicit Cancellable(std::function<void()> onCancel);

  void cancel() const;
  bool isCancelled() const;
  explicit operator bool() const { return state_ != nullptr; }

 private:
  struct State {
    std::atomic<bool> cancelled{false};
    std::function<void()> onCancel;
  };
  std::shared_ptr<State> state_;
};

class CancellableBag;

class [[nodiscard]] AnyCancellable {
 public:
  AnyCancellable() = default;
  AnyCancellable(Cancellable cancellable);  // NOLINT: adopting a handle reads best implicitly
  explicit AnyCancellable(std::function<void()> onCancel);
  ~AnyCancellable();

  AnyCancellable(AnyCancellable&& other) noexcept;
  AnyCancellable& operator=(AnyCancellable&& other) noexcept;
  AnyCancellable(const AnyCancellable&) = delete;
  AnyCancellable& operator=(const AnyCancellable&) = delete;

  void cancel();
  bool isCancelled() const { return handle_.isCancelled(); }
  // True when it holds work (empty after a move or default construction).
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Moves this into the container, which then owns the work's lifetime.
  void store(std::vector<AnyCancellable>& into) &&;
  void store(CancellableBag& into) &&;

 private:
  Cancellable handle_;
};

// The name used across the client for a subscription's lifetime token.
using Subscription = AnyCancellable;

// A group of cancellables that ends together: cancelled when the bag is destroyed or cleared.
class CancellableBag {
 public:
  CancellableBag() = default;
  CancellableBag(CancellableBag&&) = default;
  CancellableBag& operator=(CancellableBag&&) = default;
  ~CancellableBag() { cancelAll(); }

  void add(AnyCancellable cancellable);
  CancellableBag& operator+=(AnyCancellable cancellable) {
    add(std::move(cancellable));
    return *this;
  }
  void cancelAll();
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<AnyCancellable> items_;
};

}  // namespace runloop

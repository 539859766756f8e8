#pragma once
// Choosing a file from the user's disk: an image (an avatar, a document photo) or a document.
// The host installs its own picker (the GTK host a native chooser); headless runs get
// ui::testing::ScriptedFilePicker, which answers from a queue a test fills.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Window;

enum class FilePickerKind { image, document };

struct FilePickerRequest {
  FilePickerKind kind = FilePickerKind::document;
  Window* parent = nullptr;  // the window the chooser belongs to; may be null
};

class FilePicker {
 public:
  // The chosen file's path, or nothing when the person cancelled. Runs on the main thread,
  // never inside pick() itself.
  using Completion = std::function<void(std::optional<std::string> path)>;

  virtual ~FilePicker() = default;
  virtual void pick(const FilePickerRequest& request, Completion completion) = 0;

  void pickImage(Window* parent, Completion completion) {
    pick(FilePickerRequest{FilePickerKind::image, parent}, std::move(completion));
  }
  void pickDocument(Window* parent, Completion completion) {
    pick(FilePickerRequest{FilePickerKind::document, parent}, std::move(completion));
  }

  // The process's picker; a scripted one with an empty queue until a host installs another.
  static FilePicker& shared();
  static void setShared(std::shared_ptr<FilePicker> picker);
};

}  // namespace ui

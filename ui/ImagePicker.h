#pragma once
// Choosing one picture from the user's disk, for declarative screens (ImagePickerView) and
// plain controllers (ImagePickerManager). Both use the desktop's file chooser filtered to
// pictures, read and decode the chosen file off the main thread, and hand over a picture, not
// a path. A file that is no picture, or too large, is refused with a localised message.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/FilePicker.h"
#include "platform/ui/Image.h"

namespace app {

struct PickedPicture {
  ui::ImagePtr image;                  // none when cancelled or refused
  std::optional<std::string> refusal;  // the localised reason a chosen file was refused
};

// Reads and checks a chosen file; any thread.
PickedPicture readPickedPicture(const std::string& path);

inline constexpr std::uintmax_t kMaxPickedFileBytes = 10u * 1024u * 1024u;
inline constexpr int kMaxPickedPictureSide = 8000;

// Shows the chooser and answers once on the main thread: a picture, or none (cancelled or
// refused, with the refusal's message).
void pickPicture(ui::Window* parent, std::function<void(const PickedPicture&)> done,
                 ui::FilePicker& picker = ui::FilePicker::shared());

// The wrapper declarative screens present: onImagePicked runs once per presentation.
struct ImagePickerView {
  std::function<void(ui::ImagePtr image)> onImagePicked;
  // When a chosen file is refused (onImagePicked then gets no picture).
  std::function<void(const std::string& message)> onRefused;

  struct Coordinator;
  // A coordinator for each presentation, with this wrapper as its parent.
  void present(ui::Window* parent, ui::FilePicker& picker = ui::FilePicker::shared()) const;
};

// The chooser's delegate for one presentation.
struct ImagePickerView::Coordinator {
  ImagePickerView parent;
  void didFinish(const PickedPicture& picked) const;
};

// The same for plain controllers: the user sets completion and presents.
class ImagePickerManager : public std::enable_shared_from_this<ImagePickerManager> {
 public:
  ImagePickerManager();
  ui::FilePicker* pickerController = nullptr;
  std::function<void(ui::ImagePtr image)> completion;
  std::function<void(const std::string& message)> onRefused;
  void present(ui::Window* parent);
};

}  // namespace app

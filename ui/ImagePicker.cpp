#include "ui/ImagePicker.h"

#include <filesystem>
#include <system_error>

#include "platform/foundation/AtomicFile.h"
#include "platform/runloop/RunLoop.h"
#include "platform/webimage/ImageDecoder.h"
#include "platform/runloop/WorkQueue.h"
#include "ui/platform/Engine.h"

namespace app {

namespace {
runloop::WorkQueue& pickQueue() {
  static auto* queue = new runloop::WorkQueue("imagepicker.read", 1);
  return *queue;
}
}  // namespace

PickedPicture readPickedPicture(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || !std::filesystem::is_regular_file(path, ec)) return {nullptr, engine::clean("LABEL.IMAGE_NOT_A_PICTURE")};
  if (size > kMaxPickedFileBytes) return {nullptr, engine::clean("LABEL.IMAGE_TOO_LARGE")};
  auto bytes = foundation::readWholeFile(path);
  if (!bytes || bytes->empty()) return {nullptr, engine::clean("LABEL.IMAGE_NOT_A_PICTURE")};
  webimage::DecodeRequest request;
  request.limits.maxSide = kMaxPickedPictureSide;
  request.limits.maxPixels = std::uint64_t(kMaxPickedPictureSide) * kMaxPickedPictureSide;
  auto decoded = webimage::decodeImage(*bytes, request);
  if (decoded.image) return {decoded.image, std::nullopt};
  return {nullptr, engine::clean(decoded.tooLarge ? "LABEL.IMAGE_TOO_LARGE" : "LABEL.IMAGE_NOT_A_PICTURE")};
}

void pickPicture(ui::Window* parent, std::function<void(const PickedPicture&)> done, ui::FilePicker& picker) {
  picker.pickImage(parent, [done = std::move(done)](std::optional<std::string> path) {
    if (!path) {
      if (done) done({});
      return;
    }
    pickQueue().post([done, path = *path] {
      auto picked = readPickedPicture(path);
      runloop::RunLoop::main().async([done, picked] {
        if (done) done(picked);
      });
    });
  });
}

void ImagePickerView::Coordinator::didFinish(const PickedPicture& picked) const {
  if (picked.refusal && parent.onRefused) parent.onRefused(*picked.refusal);
  if (parent.onImagePicked) parent.onImagePicked(picked.image);
}

void ImagePickerView::present(ui::Window* parent, ui::FilePicker& picker) const {
  Coordinator coordinator{*this};
  pickPicture(
      parent, [coordinator](const PickedPicture& picked) { coordinator.didFinish(picked); }, picker);
}

ImagePickerManager::ImagePickerManager() : pickerController(&ui::FilePicker::shared()) {}

void ImagePickerManager::present(ui::Window* parent) {
  if (!pickerController) return;
  pickPicture(
      parent,
      [weak = weak_from_this()](const PickedPicture& picked) {
        auto self = weak.lock();
        if (!self) return;
        if (picked.refusal && self->onRefused) self->onRefused(*picked.refusal);
        if (self->completion) self->completion(picked.image);
      },
      *pickerController);
}

}  // namespace app

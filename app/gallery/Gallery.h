#pragma once
// A window showing the framework's controls, for the tour and the desktop until the client's
// own launch sequence takes the main window over.

#include <memory>

#include "platform/ui/Window.h"

namespace app {

// Identifiers tests and the end-to-end script look for.
inline constexpr const char* kGalleryPressButton = "gallery.press";
inline constexpr const char* kGalleryStatusLabel = "gallery.status";
inline constexpr const char* kGallerySearchField = "gallery.search";
inline constexpr const char* kGalleryTable = "gallery.table";
inline constexpr const char* kGalleryComponentsButton = "gallery.components";
// Opens the client's controls over the gallery; the sheet's own close button hides it again.
inline constexpr const char* kGalleryClientControlsButton = "gallery.client-controls";
inline constexpr const char* kGalleryClientControlsClose = "gallery.client-controls.close";

std::shared_ptr<ui::Window> makeGalleryWindow(foundation::Size size = {1100, 800});

}  // namespace app

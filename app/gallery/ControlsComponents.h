#pragma once
// The client's own controls in one sheet, in the skin's looks: switches, segments, radio rows,
// an expand row, a press-to-shrink tile, the form fields with their error lines, the chat
// field and the sliders, each working as its owners use it. The gallery shows it over its
// window; the tour photographs it.

#include <memory>

#include "platform/ui/View.h"

namespace app {

// Identifiers tests and the tour look for.
inline constexpr const char* kControlsSheet = "controls.sheet";
inline constexpr const char* kControlsSwitchPrefix = "controls.switch.";    // 0, 1, 2
inline constexpr const char* kControlsSegmentPrefix = "controls.segment.";  // 0, 1, 2
inline constexpr const char* kControlsRadioPrefix = "controls.radio.";      // 0, 1, 2, 3
inline constexpr const char* kControlsPasswordField = "controls.password";
inline constexpr const char* kControlsHorizontalSlider = "controls.slider";
inline constexpr const char* kControlsVerticalSlider = "controls.vertical";

// The sheet, to be pinned to its host's edges.
std::shared_ptr<ui::View> makeControlsComponentsSheet();

}  // namespace app

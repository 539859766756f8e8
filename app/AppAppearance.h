#pragma once
// The process-wide defaults of tab bars, navigation bars, labels, buttons, text fields and
// windows, from the skin's colours and the design system's font. Run once at launch, after the
// design system's colour set is filled; views made earlier keep what they have.

namespace app {

void setupAppearance();

}  // namespace app

#pragma once
// The tours' application delegate: only the scene part, since a tour needs no launch sequence.

#include "app/SceneConfigurationChooser.h"
#include "platform/ui/Application.h"

namespace app {

class SceneOnlyDelegate : public ui::ApplicationDelegate {
 public:
  ui::SceneConfiguration configurationForConnecting(ui::Application& app, ui::SceneSession& session,
                                                    const ui::SceneConnectionOptions& options) override {
    return SceneConfigurationChooser::configurationForConnecting(app, session, options);
  }
};

}  // namespace app

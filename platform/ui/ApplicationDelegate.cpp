#include "ui/ApplicationDelegate.h"

#include "ui/SceneSession.h"

namespace ui {

SceneConfiguration ApplicationDelegate::configurationForConnecting(Application&, SceneSession& session,
                                                                   const SceneConnectionOptions&) {
  return SceneConfiguration("Default Configuration", session.role());
}

}  // namespace ui

#pragma once
// The view layer as the client sees it: one include for the subsystems. The names the client
// derives from or calls unqualified are brought into namespace app, so a screen reads
// `class LobbyView : public BaseView` as it would against the original library.

#include "viewlayer/AlertManager.h"
#include "viewlayer/Animations.h"
#include "viewlayer/AspectFillImage.h"
#include "viewlayer/AspectFitImage.h"
#include "viewlayer/BaseView.h"
#include "viewlayer/BetButton.h"
#include "viewlayer/ButtonChain.h"
#include "viewlayer/GlassyView.h"
#include "viewlayer/LabelChain.h"
#include "viewlayer/LabelText.h"
#include "viewlayer/LabelWithSymbolView.h"
#include "viewlayer/LayoutHelpers.h"
#include "viewlayer/LoginTextField.h"
#include "viewlayer/OrientationCenter.h"
#include "viewlayer/PaddedLabel.h"
#include "viewlayer/PopupBackgroundView.h"
#include "viewlayer/QelAlertView.h"
#include "viewlayer/SceneOperations.h"
#include "viewlayer/Sizes.h"
#include "viewlayer/Stick.h"
#include "viewlayer/TextWithSymbol.h"
#include "viewlayer/UIViewWithColor.h"
#include "viewlayer/ViewChain.h"
#include "viewlayer/ZarvoButton.h"

namespace app {

// View bases and widgets.
using viewlayer::AspectFillImage;
using viewlayer::AspectFitImage;
using viewlayer::BaseView;
using viewlayer::BetButton;
using viewlayer::GlassyView;
using viewlayer::LabelText;
using viewlayer::LabelWithSymbolView;
using viewlayer::LoginTextField;
using viewlayer::PaddedLabel;
using viewlayer::PopupBackgroundView;
using viewlayer::UIViewWithColor;
using viewlayer::ZarvoButton;

// Alerts.
using viewlayer::AlertManager;
using viewlayer::QelAlertView;

// Layout and animation helpers.
using viewlayer::animateChanges;
using viewlayer::cornerRadiusIfApplicable;
using viewlayer::fillBackground;
using viewlayer::makeEdgesEqualToSuperview;
using viewlayer::Stick;
using viewlayer::stickConstraints;
using viewlayer::TextWithSymbol;

// Sizes and orientation.
using viewlayer::OrientationCenter;
using viewlayer::Sizes;

// Windows and scenes.
using viewlayer::clearAllButScene;
using viewlayer::focusScene;
using viewlayer::getCenterController;
using viewlayer::killAllScenesForDelegate;
using viewlayer::mainController;
using viewlayer::mainWindow;
using viewlayer::resetAppState;
using viewlayer::sceneWith;
using viewlayer::startOrFocusSceneWithId;
using viewlayer::startSceneWith;
using viewlayer::topMostController;

}  // namespace app

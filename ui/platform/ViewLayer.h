#pragma once
// The view layer as the client sees it: one include for the subsystems. The names the client
// derives from or calls unqualified are brought into namespace app, so a screen reads
// `class LobbyView : public BaseView` as it would against the original library.

#include "platform/viewlayer/AlertManager.h"
#include "platform/viewlayer/Animations.h"
#include "platform/viewlayer/AspectFillImage.h"
#include "platform/viewlayer/AspectFitImage.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/BetButton.h"
#include "platform/viewlayer/ButtonChain.h"
#include "platform/viewlayer/GlassyView.h"
#include "platform/viewlayer/LabelChain.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/LabelWithSymbolView.h"
#include "platform/viewlayer/LayoutHelpers.h"
#include "platform/viewlayer/LoginTextField.h"
#include "platform/viewlayer/OrientationCenter.h"
#include "platform/viewlayer/PaddedLabel.h"
#include "platform/viewlayer/PokerImageView.h"
#include "platform/viewlayer/PopupBackgroundView.h"
#include "platform/viewlayer/QelAlertView.h"
#include "platform/viewlayer/SceneOperations.h"
#include "platform/viewlayer/Sizes.h"
#include "platform/viewlayer/Stick.h"
#include "platform/viewlayer/TextWithSymbol.h"
#include "platform/viewlayer/UIViewWithColor.h"
#include "platform/viewlayer/ViewChain.h"
#include "platform/viewlayer/ZarvoButton.h"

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
using viewlayer::PokerImageView;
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
using viewlayer::TableId;
using viewlayer::topMostController;
using viewlayer::TournamentId;

}  // namespace app

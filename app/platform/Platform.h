#pragma once
// Everything the client includes from the platform, in one header.

#include "app/platform/Design.h"
#include "app/platform/Engine.h"
#include "app/platform/Notifications.h"
#include "app/platform/ViewLayer.h"

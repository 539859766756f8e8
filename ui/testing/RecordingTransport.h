#pragma once
// The recording transport now lives with the client's shared test helpers.

#include "ui/testing/RecordingTransport.h"

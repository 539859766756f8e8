#pragma once
// The lobby's strip reports through the one selection interface the table window's bar uses too.

#include "lobby/LobbyModel.h"
#include "ui/ActiveTablesSelectionDelegate.h"

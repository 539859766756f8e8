/*
 * Reads and writes two separate booleans, one key each, so changing the setting for one kind of
 * table leaves the other alone; nothing is cached here, and each read asks the store.
 */
#include "platform/engine/StackPreferences.h"

#include "platform/foundation/Preferences.h"

namespace engine {

namespace {
constexpr const char* kRing = "engine.stacks_in_bb";
constexpr const char* kTournament = "engine.stacks_in_bb_tournament";
}  // namespace

bool stacksInBB() { return foundation::Preferences::standard().boolean(kRing, false); }
void setStacksInBB(bool on) { foundation::Preferences::standard().set(kRing, on); }
bool stacksInBBTournament() { return foundation::Preferences::standard().boolean(kTournament, false); }
void setStacksInBBTournament(bool on) { foundation::Preferences::standard().set(kTournament, on); }

}  // namespace engine

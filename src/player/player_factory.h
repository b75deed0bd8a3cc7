#pragma once

#include "player/player_control.h"

#include <memory>

class TRegObject;

// The controller of the player program in "Winamp Path" on the session bus, in the time mode of
// "Time Mode". Without a session bus or a player it still works: it finds no player.
std::unique_ptr<PlayerControl> CreatePlayerControl(const TRegObject& settings);

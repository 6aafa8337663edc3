#pragma once
#include "engine/GameObject.h"

// Adds the program-wide UI services (pool, sprites, sound lists and player, loading indicator,
// popups) to the object that holds them for the run: the one place they are installed, so a
// screen that asks for one finds it.
void AddUiServices(engine::GameObject& holder);

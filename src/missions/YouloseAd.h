#pragma once
#include "platform/core/Behaviour.h"

// Sits on the lose panel; showing the panel asks nothing more of the game.
class YouloseAd : public Behaviour {};

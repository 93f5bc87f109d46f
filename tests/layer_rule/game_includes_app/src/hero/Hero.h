#pragma once
#include "../app/Options.h"
#include "platform/core/Clock.h"

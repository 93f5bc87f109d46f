#pragma once
#include "platform/core/Clock.h"
#  include "../app/Options.h"

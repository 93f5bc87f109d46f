#pragma once
#include "BuildSettings.h"
#include "platform/core/Clock.h"

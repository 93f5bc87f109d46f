#pragma once
#include <vector>

#include "content/CityScene.h"

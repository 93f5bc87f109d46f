#pragma once
#include "content/CityScene.h"

#pragma once

// Who drives a car: nobody with the engine off or idling, the traffic driver, or the player.
enum class VehicleStatus : int { EmptyOff = 0, EmptyOn = 1, AI = 2, Player = 3 };

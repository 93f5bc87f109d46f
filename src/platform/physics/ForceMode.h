#pragma once

// How AddForce reads its vector: Force (mass-dependent, over the step), Acceleration (over the
// step, mass ignored), Impulse (mass-dependent, at once), VelocityChange (at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

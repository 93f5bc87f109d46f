#pragma once

// Which links a traffic driver follows from node to node: none (stays on the node line's centre),
// the next links or the previous links.
enum class LaneDirection : int { Centre = 1, Next = 2, Previous = 3 };

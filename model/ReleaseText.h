// The limiter release as the pages show it: the multiple of the attack time and the time it gives, as in
// "4X(16ms)". Made from the attack and release indices, never from an edit's text.
#pragma once

#include <string>

// Indices outside their ranges are held to them.
std::string LimitReleaseText(int attackIndex, int releaseIndex);

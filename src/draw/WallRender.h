// Walls: a face line and a thickness drawn as a band in one of eight styles.
#pragma once

#include "draw/ElementCall.h"

namespace krvvu {

void DrawWall(Canvas& c, const TElementRec& e, const ElementCall& call);

}  // namespace krvvu

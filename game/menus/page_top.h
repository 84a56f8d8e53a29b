// What the parents' own pages (progress, recorder) share above their content: the sky filling the
// window behind them and the pink bar with the page's title across its top.
#pragma once

#include <string>

#include "engine/core/node.h"

// Adds both to `inner`, the scene's inner layer (placed by Utilities::placeInnerLayer).
void addPageTop(engine::Node& inner, const std::string& title);

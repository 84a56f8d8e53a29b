// The node tree as JSON, for the headless "tree" event and for tests: per node its type, x, y in
// the parent's space, wx, wy in window pixels, w, h, sx, sy, rot, z, tag, visible, opacity, color,
// then the node's own fields (describe()), then its children in drawing order.
#pragma once

#include <string>

namespace engine {

class Node;

std::string dumpTree(const Node& root);

}  // namespace engine

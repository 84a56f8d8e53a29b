// The node tree as JSON for the headless "tree" event and for tests. wx, wy are the node's
// position taken through its parent's transform into window pixels.
#include "engine/core/dump.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"

namespace engine {

namespace {

// Writes one node and, by recursion, everything below it. The parent's transform is passed down,
// so no node has to climb the tree again.
std::string dumpNode(const Node& n, const Transform& parentWorld) {
    // A position is given in the parent's space: at (10, 20) under a parent only shifted by (100,
    // 50), w is (110, 70).
    Vec2 w = parentWorld.apply(n.position());
    Color3 c = n.color();
    Fields f;
    f.add("type", n.typeName())
        .add("x", static_cast<double>(n.position().x))
        .add("y", static_cast<double>(n.position().y))
        .add("wx", static_cast<double>(w.x))
        .add("wy", static_cast<double>(w.y))
        .add("w", static_cast<double>(n.contentSize().width))
        .add("h", static_cast<double>(n.contentSize().height))
        .add("sx", static_cast<double>(n.scaleX()))
        .add("sy", static_cast<double>(n.scaleY()))
        .add("rot", static_cast<double>(n.rotation()))
        .add("z", n.zOrder())
        .add("tag", n.tag())
        .add("visible", n.isVisible())
        .add("opacity", static_cast<int>(n.opacity()))
        .addRaw("color",
                "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "]");
    n.describe(f);
    // The node's own transform applies first, then its parent's, in the same order as when
    // drawing.
    Transform world = n.localTransform().then(parentWorld);
    std::string kids = "[";
    // Visibility is not tested: a hidden node is written too, with its children.
    for (const Node* child : n.childrenInDrawOrder()) {
        // A size above 1 means a child already follows the bracket.
        if (kids.size() > 1) kids += ',';
        kids += dumpNode(*child, world);
    }
    kids += ']';
    f.addRaw("children", kids);
    return f.object();
}

}  // namespace

std::string dumpTree(const Node& root) {
    // The root may be part of a larger tree; starting from its parent's world transform keeps wx
    // and wy in window pixels.
    Transform parent = root.parent() ? root.parent()->worldTransform() : Transform{};
    return dumpNode(root, parent);
}

}  // namespace engine

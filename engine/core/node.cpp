// Node, Layer and Scene: the tree, transforms, life cycle, and the node's doors to the scheduler,
// the action manager and touch dispatch. Removing a child only takes it off the stage; the
// director destroys it after the frame, so a callback still running on it stays safe.
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/action_manager.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/input/touch.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Insertion order across the whole program; only the order among siblings matters.
std::uint64_t nextOrder = 0;

}  // namespace

// Applies this transform first and `p` second, which is why parent matrices go on the right. A
// child at (10, 0) under a parent scaled by 2 at (100, 50) gets tx = 2 * 10 + 100 = 120 and ty =
// 50.
Transform Transform::then(const Transform& p) const {
    return {p.a * a + p.c * b, p.b * a + p.d * b,          p.a * c + p.c * d,
            p.b * c + p.d * d, p.a * tx + p.c * ty + p.tx, p.b * tx + p.d * ty + p.ty};
}

Transform Transform::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};  // a node scaled to nothing hits no point
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is undone through the inverted matrix: scale 2 with tx = 100 gives ia = 0.5 and a
    // new tx of -50.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Node::Node() = default;

Node::~Node() {
    // Children go first so that each removes its own timers and actions.
    children_.clear();
    // A node outliving the director (a static at exit) has nothing left to unregister from, and
    // asking for the director here would build a new one.
    Director* d = Director::current();
    if (!d) return;
    // While a Director is being deleted current() still returns it, so its last nodes unregister
    // here too. This is also where timers and actions end, since exitTree() leaves them
    // registered.
    d->scheduler().removeAll(this);
    d->actions().removeAll(this);
    d->touches().forget(this);
}

// --- tree ----------------------------------------------------------------------------------------

Node* Node::addChild(std::unique_ptr<Node> child, int z, int tag) {
    if (!child) {
        warn("addChild: no node given");
        return nullptr;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    raw->z_ = z;
    raw->tag_ = tag;
    // A fresh number on each add puts a node that is added again above its siblings of the same z.
    raw->order_ = nextOrder++;
    children_.push_back(std::move(child));
    // Comes after the child is linked, so its onEnter() can already reach its parent.
    if (running_) raw->enterTree();
    markDirty();
    return raw;
}

// Hands over ownership without calling exitTree(): a running child stays marked as running and
// hears no onExit().
std::unique_ptr<Node> Node::detach(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

std::unique_ptr<Node> Node::releaseChild(Node* child) { return detach(child); }

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) {
        warn("removeChild: the node is not a child of this %s", typeName().c_str());
        return;
    }
    // Exits while still attached, so onExit() can still use the parent.
    if (child->running_) child->exitTree();
    markDirty();
    // retire() needs a started director, even when neither node is running.
    director().retire(detach(child));
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

// Removes the newest child first and checks again after each removal, so a child added by an
// onExit() goes too.
void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

// Returns a snapshot, so callers can walk it while callbacks add or remove children.
std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

std::vector<Node*> Node::childrenInDrawOrder() const {
    std::vector<Node*> out = children();
    // Children added with z 0, -1, 0 come out as the second, the first, the third. drawNode()
    // relies on negative z coming first to find its split point.
    std::stable_sort(out.begin(), out.end(), [](const Node* l, const Node* r) {
        return l->z_ != r->z_ ? l->z_ < r->z_ : l->order_ < r->order_;
    });
    return out;
}

// Looks at direct children only; when tags repeat, the one added first wins.
Node* Node::childByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::setZOrder(int z) {
    if (z == z_) return;
    // order_ is kept, so among siblings of the new z the node still sorts by when it was added.
    z_ = z;
    markDirty();
}

// --- transform -----------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    if (p == position_) return;
    position_ = p;
    markDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    if (a == anchor_) return;
    anchor_ = a;
    markDirty();
}

void Node::setContentSize(Size s) {
    if (s == size_) return;
    // The anchor is a fraction of the size, so resizing also shifts the box: with anchor x 0.5,
    // going from width 100 to 200 moves the left edge from 50 to 100 left of the position.
    size_ = s;
    markDirty();
}

void Node::setScale(float s) {
    // Both axes must match: setScale(1) on a node scaled 1 by 2 still has to change y.
    if (s == scaleX_ && s == scaleY_) return;
    scaleX_ = scaleY_ = s;
    markDirty();
}

void Node::setScaleX(float s) {
    if (s == scaleX_) return;
    scaleX_ = s;
    markDirty();
}

void Node::setScaleY(float s) {
    if (s == scaleY_) return;
    scaleY_ = s;
    markDirty();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markDirty();
}

Transform Node::localTransform() const {
    // Scale, then rotate clockwise (y points up), about the anchor, which sits at the position.
    float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // At 90 degrees and scale 1 this is a = 0, b = -1, c = 1, d = 0, so (1, 0) turns to (0, -1),
    // pointing down.
    Transform t{scaleX_ * cs, -scaleX_ * sn, scaleY_ * sn, scaleY_ * cs, 0, 0};
    float ax = anchor_.x * size_.width, ay = anchor_.y * size_.height;
    // Moves the anchor onto the position. Size 40 by 20, anchor (0.5, 0.5), scale 2 and position
    // (100, 50) give ax = 20, ay = 10, so tx = 60 and ty = 30.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Transform Node::worldTransform() const {
    Transform t = localTransform();
    // The root's own transform is included, so the scale and offset from fitInto() count as well.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->localTransform());
    return t;
}

Rect Node::boundingBox() const {
    Transform t = localTransform();
    // All four corners are needed because rotation or a negative scale can make any of them the
    // extreme. The result is in the parent's space and leaves out children.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({size_.width, 0}), t.apply({0, size_.height}),
                       t.apply({size_.width, size_.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (Vec2 c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- look ----------------------------------------------------------------------------------------

void Node::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    markDirty();
}

void Node::setOpacity(std::uint8_t o) {
    if (o == opacity_) return;
    opacity_ = o;
    markDirty();
}

void Node::setColor(Color3 c) {
    if (c == color_) return;
    color_ = c;
    markDirty();
}

// Opacity is not considered: a fully faded node still counts as visible.
bool Node::isVisibleOnStage() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return running_;
}

void Node::markDirty() {
    // A node off the stage needs no redraw, and skipping it lets setters work without a director.
    if (running_) director().markDirty();
}

// --- life cycle ----------------------------------------------------------------------------------

void Node::onEnter() {}
void Node::onExit() {}

void Node::enterTree() {
    // Set before onEnter(), so that children added there enter at once through addChild().
    running_ = true;
    markDirty();
    onEnter();
    // A child added by onEnter has entered already.
    for (Node* c : children())
        if (c->parent_ == this && !c->running_) c->enterTree();
}

void Node::exitTree() {
    // Children exit before their parent, the reverse of entering. The parent_ test skips those
    // that an earlier onExit() took away.
    for (Node* c : children())
        if (c->parent_ == this && c->running_) c->exitTree();
    onExit();
    // Must come before running_ is cleared, or markDirty() would do nothing and the node would
    // stay on screen.
    markDirty();
    running_ = false;
    director().touches().forget(this);
}

// --- timers --------------------------------------------------------------------------------------

void Node::schedule(const std::string& name, TimerFn fn, float interval) {
    // The director advances timers by its own stepped time, so they stand still while it is
    // paused.
    director().scheduler().add(this, name, std::move(fn), seconds(interval), true);
}

void Node::scheduleOnce(const std::string& name, TimerFn fn, float delay) {
    director().scheduler().add(this, name, std::move(fn), seconds(delay), false);
}

void Node::unschedule(const std::string& name) { director().scheduler().remove(this, name); }

void Node::unscheduleAll() { director().scheduler().removeAll(this); }

bool Node::isScheduled(const std::string& name) const { return director().scheduler().has(this, name); }

// --- actions -------------------------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) {
        warn("runAction: no action given");
        return nullptr;
    }
    // The manager takes the action; the caller gets only a raw pointer, which stopAction()
    // accepts.
    return director().actions().add(this, std::move(action));
}

void Node::stopAllActions() { director().actions().removeAll(this); }

void Node::stopAction(Action* action) { director().actions().remove(action); }

int Node::numberOfRunningActions() const { return director().actions().count(this); }

// --- input ---------------------------------------------------------------------------------------

void Node::setTouchEnabled(bool enabled, int priority, bool swallow) {
    touchEnabled_ = enabled;
    touchPriority_ = priority;
    touchSwallow_ = swallow;
    // Only disabling needs a director; enabling just stores the settings.
    if (!enabled) director().touches().forget(this);
}

// deliverBackKey() tests this flag again before each call, so a handler that turns it off on a
// later node silences that node for the same press.
void Node::setBackKeyEnabled(bool enabled) { backKeyEnabled_ = enabled; }

// --- drawing and inspection ----------------------------------------------------------------------

void Node::draw(Renderer&, const Transform&, float) {}

void Node::describe(Fields&) const {}

// --- layer and scene -----------------------------------------------------------------------------

// A layer made without a director (a lone test node) has no size until it is given one.
Layer::Layer() {
    if (const Director* d = Director::current()) setContentSize(d->windowSize());
}

// Unlike a layer, a scene cannot be made without a director: director() ends the program.
Scene::Scene() { setContentSize(director().windowSize()); }

bool Scene::relayout(Size window) {
    // On false the size stays as it was and fitInto() scales the scene instead: 1280 by 720 in a
    // 1920 by 1440 window is shown at 1.5, 180 pixels up.
    if (!relayout_ || contentSize() == window) return false;
    // Set first, so the callback can read the new size from the scene.
    setContentSize(window);
    relayout_();
    return true;
}

// Takes the first layer added, whatever its z. setRunning() asks before enterTree(), so layers
// added in onEnter() are not seen by the scene observer.
std::string Scene::mainLayerName() const {
    for (Node* c : children())
        if (dynamic_cast<Layer*>(c)) return c->typeName();
    return "Scene";
}

}  // namespace engine

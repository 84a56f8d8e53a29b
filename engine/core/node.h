// The scene-graph node: transform, look, children, life cycle, and the timers, actions and touch
// handling that belong to it. A parent owns its children; everyone else holds plain pointers that
// stay valid while the node is on the stage.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace engine {

class Action;
class Fields;
class Renderer;
struct Touch;

// Affine transform from a node's space to window pixels (x' = a*x + c*y + tx, y' = b*x + d*y + ty).
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Transform then(const Transform& parent) const;  // this, then parent
    Transform inverse() const;
};

class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The class name shown in the node dump ("Sprite", "GameLayer", ...).
    virtual std::string typeName() const { return "Node"; }

    // --- tree ---------------------------------------------------------------------------------
    // Adds a child drawn by z, then by insertion order; a negative z draws below the parent's own
    // content. Returns the child for further setup.
    Node* addChild(std::unique_ptr<Node> child, int z = 0, int tag = -1);
    template <class T>
    T* add(std::unique_ptr<T> child, int z = 0, int tag = -1) {
        T* raw = child.get();
        addChild(std::unique_ptr<Node>(std::move(child)), z, tag);
        return raw;
    }
    // The child leaves the stage at once and is destroyed after the current frame, so a callback
    // that is still running on it stays safe.
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* parent() const { return parent_; }
    // Children in insertion order (drawing sorts a copy by z).
    std::vector<Node*> children() const;
    // Children as they are drawn: by z, then by insertion order (the last is on top).
    std::vector<Node*> childrenInDrawOrder() const;
    Node* childByTag(int tag) const;
    int zOrder() const { return z_; }
    void setZOrder(int z);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- transform ----------------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    Size contentSize() const { return size_; }
    void setContentSize(Size s);
    float scale() const { return scaleX_; }  // the x scale, as when both are equal
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s);
    void setScaleX(float s);
    void setScaleY(float s);
    float rotation() const { return rotation_; }  // degrees, clockwise
    void setRotation(float degrees);

    // Content rectangle through position, anchor and scale, in the parent's space.
    Rect boundingBox() const;
    // This node's space to its parent's space.
    Transform localTransform() const;
    // This node's space to window pixels (origin bottom-left).
    Transform worldTransform() const;
    Vec2 convertToWorldSpace(Vec2 local) const { return worldTransform().apply(local); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldTransform().inverse().apply(world); }

    // --- look ---------------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v);
    std::uint8_t opacity() const { return opacity_; }
    void setOpacity(std::uint8_t o);
    Color3 color() const { return color_; }
    void setColor(Color3 c);

    // A non-owning pointer the game hangs on the node (an answer item's fill picture).
    Node* userObject() const { return userObject_; }
    void setUserObject(Node* n) { userObject_ = n; }

    // --- life cycle ---------------------------------------------------------------------------
    // onEnter runs when the node joins a running scene (parent first, then children); onExit
    // when it leaves (children first). Overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // --- timers -------------------------------------------------------------------------------
    // Keyed by name on this node. Scheduling a pending name changes nothing (it keeps its first
    // delay). Timers wait while the node is off the stage and die with it.
    using TimerFn = std::function<void(float dt)>;
    void schedule(const std::string& name, TimerFn fn, float interval = 0);  // repeating; 0 = every frame
    void scheduleOnce(const std::string& name, TimerFn fn, float delay);
    void unschedule(const std::string& name);
    void unscheduleAll();
    bool isScheduled(const std::string& name) const;

    // --- actions ------------------------------------------------------------------------------
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    int numberOfRunningActions() const;

    // --- input --------------------------------------------------------------------------------
    // Targeted touches: lower priority is asked first; among equal priorities the node drawn on
    // top first. Returning true from onTouchBegan claims the touch; only the claimant hears the
    // rest of it. A swallowing claimant hides the touch from the handlers after it.
    void setTouchEnabled(bool enabled, int priority = 0, bool swallow = true);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual bool onTouchBegan(const Touch&) { return false; }
    virtual void onTouchMoved(const Touch&) {}
    virtual void onTouchEnded(const Touch&) {}
    virtual void onTouchCancelled(const Touch&) {}
    // The device back key (Escape on the desktop) reaches nodes that enabled it.
    void setBackKeyEnabled(bool enabled);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    virtual void onBackKey() {}

    // --- drawing and inspection ---------------------------------------------------------------
    // Draws this node's own content (not its children) with the given node-to-window transform
    // and the opacity inherited so far (0..1).
    virtual void draw(Renderer& renderer, const Transform& toWindow, float opacity);
    // Adds the node's own fields to the dump after the common ones ("frame", "text", ...).
    virtual void describe(Fields& fields) const;
    // Visible in the window: this node and every ancestor visible.
    bool isVisibleOnStage() const;

  protected:
    // Tells the director the picture changed (the idle loop then draws the next frame). Setters
    // call it only when a value really changes; subclasses call it when their content does.
    void markDirty();
    // Takes a child out without any life-cycle call (a transition hands its scene to the director).
    std::unique_ptr<Node> releaseChild(Node* child);

  private:
    friend class Director;
    friend class Scheduler;
    friend class TouchDispatcher;
    void enterTree();
    void exitTree();
    std::unique_ptr<Node> detach(Node* child);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    int z_ = 0;
    int tag_ = -1;
    std::uint64_t order_ = 0;  // insertion order among siblings
    Vec2 position_{};
    Vec2 anchor_{};
    Size size_{};
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3 color_{};
    Node* userObject_ = nullptr;
    bool running_ = false;
    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool touchSwallow_ = true;
    bool backKeyEnabled_ = false;
};

// A full-window container with anchor (0, 0); every screen's main layer is one.
class Layer : public Node {
  public:
    Layer();
    std::string typeName() const override { return "Layer"; }
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
};

// A scene is laid out for the window size it was made at, its content size.
class Scene : public Node {
  public:
    Scene();
    std::string typeName() const override { return "Scene"; }
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    // The scene's name in the trace: the class name of its first child layer, else "Scene".
    virtual std::string mainLayerName() const;

    // When the window changes size under a scene (Director::setWindowSize), a scene with a remake
    // is made again by it for the new window; one with a relayout takes the window's size as its
    // content size and lays out its own nodes again (it may not have entered yet); any other keeps
    // its layout and is shown whole, scaled into the new window.
    using Remake = std::function<std::unique_ptr<Scene>()>;
    void setRemake(Remake remake) { remake_ = std::move(remake); }
    const Remake& remake() const { return remake_; }
    void setRelayout(std::function<void()> relayout) { relayout_ = std::move(relayout); }
    // Lays the scene out for `window` if it can and is laid out for another size; true if it did.
    bool relayout(Size window);

  private:
    Remake remake_;
    std::function<void()> relayout_;
};

}  // namespace engine

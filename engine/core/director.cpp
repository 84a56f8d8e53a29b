// The director: one running scene, the fixed-step clock, input queued until the next step, the
// draw traversal and the engine's services. Scene changes and the destruction of removed nodes
// happen between callbacks, never inside one.
#include "engine/core/director.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/core/action_manager.h"
#include "engine/core/actions.h"
#include "engine/core/transition.h"
#include "engine/gfx/renderer.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"

namespace engine {

namespace {

Director* instance = nullptr;

// Destroys the director when the program ends, so every node leaves in order.
struct InstanceOwner {
    ~InstanceOwner() {
        delete instance;
        instance = nullptr;
    }
} instanceOwner;

void drawNode(Node& node, Renderer& renderer, const Transform& parent, float parentOpacity) {
    if (!node.isVisible()) return;
    Transform world = node.localTransform().then(parent);
    float opacity = parentOpacity * static_cast<float>(node.opacity()) / 255.0f;
    // Children with a negative z are drawn below their parent, the others above it.
    std::vector<Node*> kids = node.childrenInDrawOrder();
    auto below = std::find_if(kids.begin(), kids.end(), [](Node* c) { return c->zOrder() >= 0; });
    for (auto it = kids.begin(); it != below; ++it) drawNode(**it, renderer, world, opacity);
    node.draw(renderer, world, opacity);
    for (auto it = below; it != kids.end(); ++it) drawNode(**it, renderer, world, opacity);
}

// Shows `scene`, laid out for its content size, whole and centred in `frame`.
void fitInto(Scene& scene, Size frame) {
    const Size laid = scene.contentSize();
    if (laid == frame || laid.width <= 0 || laid.height <= 0) {
        scene.setScale(1);
        scene.setPosition(0, 0);
        return;
    }
    const float s = std::min(frame.width / laid.width, frame.height / laid.height);
    scene.setScale(s);
    scene.setPosition((frame.width - laid.width * s) / 2, (frame.height - laid.height * s) / 2);
}

void collectBackKeyNodes(Node& node, std::vector<Node*>& out) {
    if (node.isBackKeyEnabled()) out.push_back(&node);
    for (Node* c : node.children()) collectBackKeyNodes(*c, out);
}

}  // namespace

Director& Director::start() {
    reset();
    instance = new Director();
    return *instance;
}

Director& Director::get() {
    if (!instance) {
        std::fputs("kolirama: the director was asked for before it was started\n", stderr);
        std::abort();
    }
    return *instance;
}

Director* Director::current() { return instance; }

void Director::reset() {
    delete instance;
    instance = nullptr;
}

Director::Director()
    : actions_(std::make_unique<ActionManager>()), touches_(std::make_unique<TouchDispatcher>()) {}

Director::~Director() {
    // Nodes unregister from the scheduler, actions and touches as they go, so they go first,
    // while this is still the director they talk to.
    if (running_ && running_->isRunning()) running_->exitTree();
    running_.reset();
    pending_.reset();
    destroyRetired();
}

void Director::setWindowSize(Size pixels) {
    if (pixels == windowSize_) return;
    windowSize_ = pixels;
    dirty_ = true;
    if (running_) fitRunning();
}

void Director::fitRunning() {
    // Not made again while another scene is on its way: that one is fitted, or made again, as it comes.
    if (running_->remake() && running_->contentSize() != windowSize_ && !hasPending_)
        replaceScene(running_->remake()());
    else
        running_->relayout(windowSize_);
    fitInto(*running_, windowSize_);
}

// --- scenes --------------------------------------------------------------------------------------

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (running_ || hasPending_) {
        replaceScene(std::move(scene));
        return;
    }
    if (scene) setRunning(std::move(scene));
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        warn("replaceScene: no scene given");
        return;
    }
    // A scene asked for earlier in the same frame never ran; the last request wins.
    if (pending_) retire(std::move(pending_));
    pending_ = std::move(scene);
    hasPending_ = true;
}

void Director::applyPendingScene() {
    if (!hasPending_) return;
    hasPending_ = false;
    std::unique_ptr<Scene> next = std::move(pending_);
    // Made for a window that has changed since: made again, or laid out again, for this one.
    if (next->remake() && next->contentSize() != windowSize_) {
        std::unique_ptr<Scene> again = next->remake()();
        if (again) {
            retire(std::move(next));
            next = std::move(again);
        }
    }
    next->relayout(windowSize_);
    std::unique_ptr<Scene> old = std::move(running_);
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    auto* cutShort = dynamic_cast<TransitionScene*>(old.get());
    if (transition && cutShort) {
        // A transition replacing one still sliding: what was coming in is what now goes out.
        std::unique_ptr<Scene> shown = cutShort->releaseIncoming();
        old->exitTree();
        retire(std::move(old));
        old = std::move(shown);
    }
    // A transition keeps the old scene running underneath until it ends.
    if (transition && old) {
        // It goes on being shown as it was, now inside the transition.
        fitInto(*old, transition->contentSize());
        transition->takeOutgoing(std::move(old));
    } else if (old) {
        old->exitTree();
        retire(std::move(old));
    }
    setRunning(std::move(next));
}

void Director::setRunning(std::unique_ptr<Scene> scene) {
    running_ = std::move(scene);
    fitInto(*running_, windowSize_);
    dirty_ = true;
    if (sceneObserver_) sceneObserver_(running_->mainLayerName());
    running_->enterTree();
}

void Director::endTransition(TransitionScene* transition, std::unique_ptr<Scene> scene) {
    if (running_.get() != transition || !scene) return;
    std::unique_ptr<Scene> done = std::move(running_);
    running_ = std::move(scene);
    running_->setZOrder(0);  // it was drawn above the old scene; now it stands alone
    done->exitTree();
    retire(std::move(done));
    dirty_ = true;
    fitRunning();
}

void Director::retire(std::unique_ptr<Node> node) {
    if (node) retired_.push_back(std::move(node));
}

void Director::destroyRetired() {
    // A destructor may retire more nodes; keep going until none are left.
    while (!retired_.empty()) {
        std::vector<std::unique_ptr<Node>> batch = std::move(retired_);
        retired_.clear();
        batch.clear();
    }
}

// --- clock ---------------------------------------------------------------------------------------

void Director::step(Micros dt) {
    applyPendingScene();
    deliverInput();
    if (frameTimeObserver_) frameTimeObserver_();
    if (!paused_) {
        time_ += dt;
        actions_->update(dt);
        scheduler_.update(dt);
    }
    destroyRetired();
}

void Director::pause() {
    if (paused_) return;
    paused_ = true;
    // A finger cannot stay on a screen that has gone to the background: held touches end as
    // cancelled, and their later lift presses nothing.
    touches_->cancelAll();
    activeTouches_.clear();
}

void Director::resume() { paused_ = false; }

// --- drawing -------------------------------------------------------------------------------------

void Director::draw(Renderer& renderer) {
    renderer.beginFrame(windowSize_);
    if (running_) drawNode(*running_, renderer, Transform{}, 1.0f);
    renderer.endFrame();
    dirty_ = false;
}

bool Director::needsRedraw() const { return dirty_; }

Micros Director::nextTimerDue() const {
    if (hasPending_ || !input_.empty()) return 0;
    if (paused_) return -1;
    Micros due = scheduler_.nextDue();
    if (actions_->anyRunning()) due = due < 0 ? kFrame : std::min(due, kFrame);
    return due;
}

// --- input ---------------------------------------------------------------------------------------

void Director::touchBegan(int id, Vec2 p) { input_.push_back({InputEvent::Kind::Began, id, p}); }
void Director::touchMoved(int id, Vec2 p) { input_.push_back({InputEvent::Kind::Moved, id, p}); }
void Director::touchEnded(int id, Vec2 p) { input_.push_back({InputEvent::Kind::Ended, id, p}); }
void Director::touchCancelled(int id) { input_.push_back({InputEvent::Kind::Cancelled, id, {}}); }
void Director::backKey() { input_.push_back({InputEvent::Kind::Back, 0, {}}); }

void Director::setTouchBlocked(bool blocked) {
    if (blocked == touchBlocked_) return;
    touchBlocked_ = blocked;
    if (blocked) {
        touches_->cancelAll();
        activeTouches_.clear();
    }
}

void Director::deliverInput() {
    std::vector<InputEvent> events = std::move(input_);
    input_.clear();
    for (const InputEvent& e : events) {
        // During a transition nothing reaches either scene: the old one is leaving and the new
        // one is still sliding in.
        if (touchBlocked_ || !running_) continue;
        if (e.kind == InputEvent::Kind::Back)
            deliverBackKey();
        else
            deliverTouch(e);
    }
}

void Director::deliverTouch(const InputEvent& e) {
    using Phase = TouchDispatcher::Phase;
    auto it = std::find_if(activeTouches_.begin(), activeTouches_.end(),
                           [&](const Touch& t) { return t.id == e.id; });
    if (e.kind == InputEvent::Kind::Began) {
        if (it != activeTouches_.end()) {
            // The same finger began again without ending: the old touch is over.
            touches_->dispatch(Phase::Cancelled, *it);
            activeTouches_.erase(it);
        }
        Touch t{e.id, e.point, e.point, e.point};
        activeTouches_.push_back(t);
        touches_->dispatch(Phase::Began, t);
        return;
    }
    if (it == activeTouches_.end()) return;  // a touch that never began here
    Touch t = *it;
    if (e.kind != InputEvent::Kind::Cancelled) {
        t.previous = t.location;
        t.location = e.point;
    }
    if (e.kind == InputEvent::Kind::Moved) {
        *it = t;
        touches_->dispatch(Phase::Moved, t);
        return;
    }
    activeTouches_.erase(it);
    touches_->dispatch(e.kind == InputEvent::Kind::Ended ? Phase::Ended : Phase::Cancelled, t);
}

void Director::deliverBackKey() {
    std::vector<Node*> nodes;
    collectBackKeyNodes(*running_, nodes);
    // A handler may take other nodes off the stage; they hear nothing more.
    for (Node* n : nodes)
        if (n->isRunning() && n->isBackKeyEnabled()) n->onBackKey();
}

// --- services ------------------------------------------------------------------------------------

ActionManager& Director::actions() { return *actions_; }
TouchDispatcher& Director::touches() { return *touches_; }

Audio& Director::audio() {
    if (!audio_) audio_ = makeRecordingAudio([](const std::string&, const Fields&) {});
    return *audio_;
}

Store& Director::store() {
    if (!store_) store_ = std::make_unique<Store>(Store::inMemory());
    return *store_;
}

Random& Director::random() {
    if (!random_) random_ = makeSeededRandom(1);
    return *random_;
}

Host& Director::host() {
    if (!host_) host_ = std::make_unique<NoHost>();
    return *host_;
}

void Director::setAudio(std::unique_ptr<Audio> audio) { audio_ = std::move(audio); }
void Director::setStore(std::unique_ptr<Store> store) { store_ = std::move(store); }
void Director::setRandom(std::unique_ptr<Random> random) { random_ = std::move(random); }
void Director::setHost(std::unique_ptr<Host> host) { host_ = std::move(host); }

}  // namespace engine

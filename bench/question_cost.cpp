// The cost of a question as play goes on: a child who knows every answer plays question after
// question of the real game (the built assets, every activity switched on, a stamp printed at every
// board), drawn by the software renderer into an offscreen picture of the window's size, or
// undrawn (the frames are still built and their damage found, as for any renderer). Prints
// the CPU milliseconds per question of each span of questions, so a cost that grows with the
// questions played (a record, a board or a cache that keeps growing) shows as a later span
// costing more than an earlier one. Under callgrind each span's instructions are dumped apart
// (callgrind.out.PID.N, one per span in order), a figure the machine's load does not change:
//
//   bench_question_cost [--undrawn] [QUESTIONS] [WIDTHxHEIGHT]     (default 1000 at 1280x720)
//   valgrind --tool=callgrind bench_question_cost ...
#include <SDL.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/gfx/surface_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/input/menu.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "game/app/app_delegate.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/rewards/stamps.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

// The spans reported: questions first..last, numbered from 1.
struct Span {
    int first, last;
};

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Node* findType(Node* root, const std::string& type) {
    if (!root) return nullptr;
    if (root->typeName() == type) return root;
    for (Node* child : root->children()) {
        if (Node* hit = findType(child, type)) return hit;
    }
    return nullptr;
}

template <class T>
T* findOf(Node* root) {
    if (!root) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    for (Node* child : root->children()) {
        if (T* hit = findOf<T>(child)) return hit;
    }
    return nullptr;
}

Vec2 middle(const Node& node) {
    const Size size = node.contentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

class Player {
  public:
    Player(Renderer& renderer) : renderer_(renderer) {}

    void frame() {
        Director& director = engine::director();
        director.step(kFrame);
        if (director.needsRedraw()) director.draw(renderer_);
    }
    void wait(double s) {
        const Micros end = director().time() + seconds(s);
        while (director().time() < end) frame();
    }
    void down(Vec2 p) {
        director().touchBegan(1, p);
        frame();
    }
    void move(Vec2 p) {
        director().touchMoved(1, p);
        frame();
    }
    void up(Vec2 p) {
        director().touchEnded(1, p);
        frame();
    }
    void tap(Vec2 p) {
        director().touchBegan(1, p);
        director().touchEnded(1, p);
        frame();
    }

    // One move on whatever is showing: the magic stamp dragged onto the board, a right answer
    // tapped (a pattern's shape with its own crayon), two pictures of a pair joined.
    void play() {
        Node* scene = director().runningScene();
        if (Stamps* board = findOf<Stamps>(scene)) {
            if (board->isDragging()) return;
            down(middle(*board->magicStamp()));
            move({400, 300});
            move({500, 320});
            up({500, 320});
            return;
        }
        std::vector<ItemChoice*> right;
        std::vector<ItemChoice18*> pairs;
        collect(scene, right, pairs, findType(scene, "Game12") != nullptr);
        if (!right.empty()) {
            if (findType(scene, "Game12")) {
                if (auto* game = findOf<GameLayer>(scene))
                    tap(middle(*game->crayonMenu()
                                    ->children()[static_cast<std::size_t>(right.front()->colourNumber)]));
            }
            tap(middle(*right.front()));
            return;
        }
        for (ItemChoice18* a : pairs) {
            for (ItemChoice18* b : pairs) {
                if (a != b && a->pairNumber == b->pairNumber) {
                    down(middle(*a));
                    move(middle(*b));
                    up(middle(*b));
                    return;
                }
            }
        }
    }

  private:
    void collect(Node* node, std::vector<ItemChoice*>& right, std::vector<ItemChoice18*>& pairs,
                 bool pattern) {
        if (!node || !node->isVisible()) return;
        if (auto* item = dynamic_cast<ItemChoice*>(node)) {
            const bool unpainted = pattern && item->fill() && !item->fill()->isVisible();
            if ((item->correct && item->isEnabled()) || unpainted) right.push_back(item);
        }
        if (auto* item = dynamic_cast<ItemChoice18*>(node); item && !item->done) pairs.push_back(item);
        for (Node* child : node->children()) collect(child, right, pairs, pattern);
    }

    Renderer& renderer_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool drawn = !(argc > 1 && std::string(argv[1]) == "--undrawn");
    if (!drawn) --argc, ++argv;
    const int questions = argc > 1 ? std::atoi(argv[1]) : 1000;
    int width = 1280, height = 720;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: bench_question_cost [--undrawn] [QUESTIONS] [WIDTHxHEIGHT]\n");
        return 2;
    }
    std::vector<Span> spans;
    for (const Span& s : {Span{11, 100}, Span{101, 250}, Span{251, 500}, Span{501, 1000}}) {
        if (s.last <= questions) spans.push_back(s);
    }
    if (spans.empty()) {
        std::fprintf(stderr, "bench_question_cost: at least 100 questions\n");
        return 2;
    }

    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    Director& director = Director::start();
    setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
    director.setWindowSize({static_cast<float>(width), static_cast<float>(height)});
    setAssetRoot(KOLIRAMA_ASSETS_DIR);
    {
        SurfaceRenderer surfaceRenderer(window);
        NullRenderer nullRenderer;
        Renderer& renderer = drawn ? static_cast<Renderer&>(surfaceRenderer) : nullRenderer;
        Textures::get().setRenderer(&renderer);
        director.setStore(std::make_unique<Store>(Store::inMemory()));
        app::KeptSettings settings{{keys::setup, true}};
        for (int n = 1; n <= kActivities; ++n) settings.emplace_back(keys::options(n), true);
        app::libraryLoaded();
        app::rendererInitialised(width, height, settings);

        int answered = 0;
        int activity = 0;  // of the question on the screen, 0 elsewhere
        director.setSceneObserver([&](const std::string& name) {
            // The player never goes back: a new screen after a question means it was finished.
            if (activity > 0) ++answered;
            activity = name == "GameLayer" ? director.store().getInt(keys::lastQuestionNumber) : 0;
        });
        Player player(renderer);
        player.wait(6.5);  // the splash and the main menu
        director.replaceScene(screens::questionScreen());

        std::printf("CPU per question, %d questions of every activity, %s at %dx%d:\n", questions,
                    drawn ? "drawn" : "undrawn", width, height);
        double began = 0;
        std::size_t next = 0;
        for (int moves = 0; next < spans.size(); ++moves) {
            if (answered == spans[next].first - 1 && began == 0) {
                CALLGRIND_ZERO_STATS;
                began = cpuSeconds();
            }
            if (answered == spans[next].last) {
                const double ms = (cpuSeconds() - began) * 1000 / (spans[next].last - spans[next].first + 1);
                CALLGRIND_DUMP_STATS;
                std::printf("  questions %4d-%4d: %6.2f ms\n", spans[next].first, spans[next].last, ms);
                began = 0;
                ++next;
                continue;
            }
            if (moves > 600 * (answered + 1)) {
                std::fprintf(stderr, "bench_question_cost: the player got nowhere after %d questions\n",
                             answered);
                return 1;
            }
            player.play();
            player.wait(0.5);
        }
        Director::reset();
    }
    SDL_FreeSurface(window);
    return 0;
}

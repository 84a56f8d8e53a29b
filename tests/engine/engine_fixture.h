// A fresh director with an empty running scene for each engine test, and the helpers the tests
// share: step whole frames, and a node that records what happens to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace enginetest {

using namespace engine;

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::start();
        auto scene = Scene::create();
        scene_ = scene.get();
        director().runWithScene(std::move(scene));
    }
    void TearDown() override { Director::reset(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) director().step();
    }

    Scene* scene_ = nullptr;
    // Outlives the director's teardown, so recorders may still write into it then.
    std::vector<std::string> log_;
};

// Writes "enter NAME", "exit NAME" and "gone NAME" into a shared log.
class Recorder : public Node {
  public:
    Recorder(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    ~Recorder() override { log_->push_back("gone " + name_); }
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter " + name_);
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Node::onExit();
    }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::vector<std::string>* log_;
};

}  // namespace enginetest

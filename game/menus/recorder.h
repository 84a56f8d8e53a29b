// The parents' recorder, opened from the parent settings: the lines a child hears in the game's
// language, a group at a time (questions, the asked words, praise and frowns, counting words…),
// each with its words, whether the parent's voice or the game's says it, and buttons to listen,
// record and remove the recording. A take is counted in, recorded until the parent taps stop or
// the line's longest length is reached, made ready by the same rules as every packaged voice and
// played back, then kept or thrown away; a take that breaks a rule is refused with one line saying
// why, and nothing is kept. Below: the switch "use my voice" and a button that removes every
// recording after a two-second hold. The recordings never leave the device.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/input/menu.h"
#include "game/frame/scale_button.h"
#include "game/menus/hold_button.h"
#include "game/recordings/voice_lines.h"
#include "voice_rules/clip.h"

class Recorder : public engine::Layer {
  public:
    static constexpr int kRows = 6;
    static constexpr float kCountIn = 3;        // seconds before the microphone listens
    static constexpr float kRemoveAllHold = 2;  // as the progress page's clear button
    static constexpr double kStartSlack = 1.0;  // a take may begin this late after the count-in

    enum class Step { browsing, countingIn, recording, reviewing };

    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<Recorder> create();
    std::string typeName() const override { return "Recorder"; }

    void onEnter() override;
    void onExit() override;
    void onBackKey() override { back(nullptr); }

    void showGroup(VoiceLine::Group group, int page);
    void listen(const VoiceLine& line);
    void record(const VoiceLine& line);
    void remove(const VoiceLine& line);
    void stop();
    void keepTake();
    void throwTakeAway();
    void toggleOwnVoice();
    void back(engine::MenuItem* sender);

    Step step() const { return step_; }
    VoiceLine::Group group() const { return group_; }
    int page() const { return page_; }
    int pages() const;
    // The line shown in row `row` of the page, null past the last.
    const VoiceLine* lineInRow(int row) const;
    ScaleButton* listenButton(int row) const { return rows_[static_cast<std::size_t>(row)].listen; }
    ScaleButton* recordButton(int row) const { return rows_[static_cast<std::size_t>(row)].record; }
    ScaleButton* removeButton(int row) const { return rows_[static_cast<std::size_t>(row)].remove; }
    engine::Label* stateLabel(int row) const { return rows_[static_cast<std::size_t>(row)].state; }
    engine::MenuItem* groupTab(VoiceLine::Group group) const {
        return tabs_[static_cast<std::size_t>(group)];
    }
    engine::MenuItem* nextPageButton() const { return nextPage_; }
    ScaleButton* stopButton() const { return stopButton_; }
    ScaleButton* keepButton() const { return keepButton_; }
    ScaleButton* throwButton() const { return throwButton_; }
    ScaleButton* ownVoiceButton() const { return ownVoiceButton_; }
    ScaleButton* removeAllButton() const { return removeAll_->button(); }
    engine::Label* message() const { return message_; }

  private:
    struct Row {
        const VoiceLine* line = nullptr;
        ScaleButton* listen = nullptr;
        ScaleButton* record = nullptr;
        ScaleButton* remove = nullptr;
        engine::Label* state = nullptr;
    };

    void init();
    void addTabs();
    void addPanel();
    void addFooter();
    void showRows();
    void say(const std::string& key);
    void showNote(const std::string& note, float scale);
    void showPanel(bool shown);
    void countIn(float dt);
    void hear(float dt);
    void judgeTake();
    // Says why a take is not kept and forgets it.
    void refuse(const std::string& key);
    void showOwnVoice();
    void checkHold(float dt);
    std::vector<const VoiceLine*> groupLines() const;

    engine::Node* inner_ = nullptr;
    engine::Node* rowsNode_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Menu* mainMenu_ = nullptr;
    engine::Menu* panelMenu_ = nullptr;
    engine::Label* heading_ = nullptr;
    engine::Label* message_ = nullptr;
    engine::Label* panelWords_ = nullptr;
    engine::Label* panelNote_ = nullptr;
    engine::Sprite* meter_ = nullptr;
    engine::Sprite* ownVoiceCover_ = nullptr;
    std::array<engine::MenuItem*, kLineGroups> tabs_{};
    std::array<Row, kRows> rows_{};
    engine::MenuItem* prevPage_ = nullptr;
    engine::MenuItem* nextPage_ = nullptr;
    ScaleButton* stopButton_ = nullptr;
    ScaleButton* keepButton_ = nullptr;
    ScaleButton* throwButton_ = nullptr;
    ScaleButton* againButton_ = nullptr;
    ScaleButton* ownVoiceButton_ = nullptr;
    std::unique_ptr<HoldButton> removeAll_;

    VoiceLine::Group group_ = VoiceLine::Group::questions;
    int page_ = 0;
    Step step_ = Step::browsing;
    const VoiceLine* taking_ = nullptr;  // the line being recorded
    float counted_ = 0;
    voice_rules::Clip take_;
    std::string takeWave_;  // the take made ready, as it would be kept
    bool microphone_ = true;
};

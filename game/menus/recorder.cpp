// Recorder: everything lives in the inner layer. The rows of a page are built again whenever the
// page or a recording changes; the panel of a take (count-in, listening, keep or throw away) stands
// over them and holds the only buttons that work while it shows.
#include "game/menus/recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "game/menus/back_button.h"
#include "game/menus/page_top.h"
#include "game/menus/settings.h"
#include "game/recordings/recordings.h"
#include "game/util/captions.h"
#include "game/util/utilities.h"
#include "voice_rules/take_rules.h"

using namespace engine;
using voice_rules::Fault;

namespace {

constexpr Color3 kInk{43, 43, 58};
constexpr Color3 kWhite{255, 255, 255};
constexpr Color3 kDim{120, 120, 135};
constexpr Color3 kGreen{60, 170, 0};
constexpr Color3 kPink{255, 110, 170};
constexpr Color3 kRed{220, 40, 60};
constexpr Color3 kTab{210, 225, 245};

// Layout in the inner layer's units. Tabs and rows are placed downwards from their tops: the third
// tab stands at 490 - 2 * 37 = 416, and the sixth and last row at 440 - 5 * 52 = 180. A change to
// a step or to kRows moves the last row towards the message line at 130.
constexpr float kTabX = 110, kTabTop = 490, kTabStep = 37, kTabWidth = 180, kTabHeight = 32;
constexpr float kRowLeft = 215, kRowRight = 1005, kRowTop = 440, kRowStep = 52;
constexpr float kButton = 44;
constexpr float kWordsWidth = 400;
constexpr float kListenX = 830, kRecordX = 886, kRemoveX = 942;
constexpr float kMeterWidth = 400;
constexpr float kCountScale = 2.2f;  // the count-in's digits, read from a step away
constexpr Vec2 kPanel{610, 325};     // over the rows, leaving the tabs and the footer in sight

Audio& audio() { return director().audio(); }
// Words on the page are looked up by key at the moment they are laid out, so a label keeps its
// text until something sets it again.
std::string text(const std::string& key) { return Utilities::localizedString(key); }

// Returns a plain pointer to a label that the parent owns; it stays good until the parent drops
// its children. The anchor also chooses which side grows: x 0 extends to the right of the point, 1
// to the left.
Label* addLabel(Node& parent, const std::string& s, float size, Vec2 at, Vec2 anchor, Color3 colour,
                int z = 1) {
    auto label = Label::create(s, Utilities::localFont(), size);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return parent.add(std::move(label), z);
}

// A rounded band: the progress page's bar picture, tinted and stretched.
Sprite* addBand(Node& parent, Vec2 centre, float width, float height, Color3 colour, int z = 0) {
    auto band = Sprite::createWithFile("progress_bar.png");
    const Size size = band->contentSize();
    band->setPosition(centre);
    // A picture without a size would divide by zero here, so it keeps its own scale.
    if (size.width > 0 && size.height > 0) {
        band->setScaleX(width / size.width);
        band->setScaleY(height / size.height);
    }
    band->setColor(colour);
    return parent.add(std::move(band), z);
}

// A plain item, which keeps the shape it is given while pressed (tabs, the flipped page arrow).
std::unique_ptr<MenuItem> plainItem(const std::string& file, float width, float height,
                                    MenuItem::Callback callback) {
    auto item =
        MenuItem::create(Sprite::createWithFile(file), Sprite::createWithFile(file), std::move(callback));
    // Width and height are stretched separately, so anything added to the item is stretched too
    // and has to undo it, as addTabs does. A negative width gives a negative scale and mirrors the
    // picture.
    const Size size = item->contentSize();
    if (size.width > 0 && size.height > 0) {
        item->setScaleX(width / size.width);
        item->setScaleY(height / size.height);
    }
    return item;
}

// Scales evenly from the width alone, so the height follows the picture: one 88 wide asked for at
// 44 gets scale 0.5 on both axes.
std::unique_ptr<ScaleButton> pictureButton(const std::string& file, float width,
                                           MenuItem::Callback callback) {
    auto button = ScaleButton::itemWithSprites(Sprite::createWithFile(file), Sprite::createWithFile(file),
                                               std::move(callback));
    if (button->contentSize().width > 0) button->setScale(width / button->contentSize().width);
    return button;
}

// A button the game writes on, with its caption.
std::unique_ptr<ScaleButton> captionButton(const std::string& file, const std::string& key, float scale,
                                           MenuItem::Callback callback) {
    // The width of 1 is only a filler, as the next line replaces the scale it leads to.
    auto button = pictureButton(file, 1, std::move(callback));
    button->setScale(scale);
    const Size size = button->contentSize();
    auto label = Label::create(text(key), Utilities::localFont(), 45);
    label->setColor(kWhite);
    label->setPosition(size.width / 2, size.height / 2);
    // The caption is a child of the button and is measured in the picture's own units, before the
    // button's scale. The 40 leaves 20 free at each side, about 12 on the page at a scale of 0.62.
    shrinkToWidth(*label, size.width - 40);
    button->add(std::move(label));
    return button;
}

// Greys a button out and stops its taps together, so the look cannot disagree with what a tap
// does.
void usable(MenuItem& button, bool on) {
    button.setEnabled(on);
    button.setOpacity(on ? 255 : 90);
}

// A line said before or after the asked word shows where the word goes.
std::string shownWords(const VoiceLine& line) {
    // The lead is tested first, so a line with both a lead and a nextAt gets its dots in front.
    // Outside the questions group, nextAt adds no dots.
    if (line.lead > 0) return "... " + line.words;
    if (line.group == VoiceLine::Group::questions && line.nextAt > 0) return line.words + " ...";
    return line.words;
}

// Gives the text key for a fault. The switch has no default, so a compiler that warns about
// unhandled enumerators points here when a Fault is added. Both tooLong and none end at the last
// return; judgeTake calls this only after ruling none out.
const char* refusal(Fault fault) {
    switch (fault) {
        case Fault::silent:
            return "rec_refused_silent";
        case Fault::quiet:
            return "rec_refused_quiet";
        case Fault::clipped:
            return "rec_refused_clipped";
        case Fault::longPause:
            return "rec_refused_pause";
        case Fault::tooShort:
            return "rec_refused_short";
        case Fault::tooLong:
        case Fault::none:
            break;
    }
    return "rec_refused_long";
}

}  // namespace

std::unique_ptr<Scene> Recorder::scene() {
    auto scene = Scene::create();
    scene->addChild(create());
    return scene;
}

std::unique_ptr<Recorder> Recorder::create() {
    auto layer = std::make_unique<Recorder>();
    layer->init();
    return layer;
}

// The order of the steps matters: addTabs and addFooter put their items in mainMenu_, addPanel
// ends in showPanel, which uses mainMenu_ and rowsNode_, and showGroup needs the tabs, the
// heading, the message and the page arrows.
void Recorder::init() {
    setBackKeyEnabled(true);
    auto inner = Layer::create();
    Utilities::placeInnerLayer(*inner);
    inner_ = add(std::move(inner), 0);

    addPageTop(*inner_, text("rec_title"));
    shrinkToWidth(*addLabel(*inner_, text("rec_private"), 20, {610, 527}, {0.5f, 0.5f}, kInk), 780);
    addBackButton(*inner_, [this](MenuItem* b) { back(b); });

    auto menu = Menu::create();
    // With anchor and position at zero, the items' positions are plain inner layer coordinates.
    // The other menus here do the same.
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    mainMenu_ = inner_->add(std::move(menu), 2);
    addTabs();
    heading_ = addLabel(*inner_, "", 28, {kRowLeft + 10, 490}, {0, 0.5f}, kInk);
    rowsNode_ = inner_->add(std::make_unique<Node>(), 1);
    message_ = addLabel(*inner_, "", 22, {590, 130}, {0.5f, 0.5f}, kRed);
    addFooter();
    addPanel();
    showGroup(VoiceLine::Group::questions, 0);
}

void Recorder::onEnter() {
    Layer::onEnter();
    // Asked before showRows, which greys out the record buttons by it. The rows built in init
    // assumed a microphone, so they are built again below. Of the two messages the missing
    // microphone goes first, and only one is shown.
    microphone_ = audio().hasMicrophone();
    if (!microphone_)
        say("rec_no_microphone");
    else if (!Recordings::get().canKeep())
        say("rec_cannot_keep");
    showRows();
    schedule("checkHold", [this](float dt) { checkHold(dt); });
}

void Recorder::onExit() {
    // Closes the microphone however the page is left, also when the scene is replaced in the
    // middle of a take.
    audio().closeMicrophone();
    Layer::onExit();
}

// One tab a group, top to bottom in the order the game uses them; a group without lines in this
// language has no tab.
void Recorder::addTabs() {
    // Collects the groups first, so that a missing one leaves no gap: y moves down only after a
    // tab is added, and the missing group's place in tabs_ stays null, which showGroup tests for.
    std::array<bool, kLineGroups> present{};
    for (const VoiceLine& line : Recordings::get().lines())
        present[static_cast<std::size_t>(line.group)] = true;
    float y = kTabTop;
    for (int g = 0; g < kLineGroups; ++g) {
        if (!present[static_cast<std::size_t>(g)]) continue;
        const auto group = static_cast<VoiceLine::Group>(g);
        // The group is captured by value because the loop's variable is gone by the time of the
        // tap.
        auto tab = plainItem("progress_bar.png", kTabWidth, kTabHeight, [this, group](MenuItem*) {
            audio().playEffect("button.wav");
            showGroup(group, 0);
        });
        const Size size = tab->contentSize();
        tab->setPosition(kTabX, y);
        auto label = Label::create(text(groupKey(group)), Utilities::localFont(), 20);
        label->setColor(kInk);
        // Cancels the tab's stretch. The tab is scaled by 180 / width and the label by width /
        // 180, so the letters come out at their true proportions.
        label->setScaleX(size.width / kTabWidth);
        label->setScaleY(size.height / kTabHeight);
        label->setPosition(size.width / 2, size.height / 2);
        Label* shown = tab->add(std::move(label));
        // Shrinks both axes by 3% a turn until the word, measured on the page, fits in 180 - 14 =
        // 166. A word 200 wide takes seven turns: six leave about 166.6, the seventh 161.6. The
        // 0.05 floor ends the loop in any case.
        while (shown->contentSize().width * shown->scaleX() * tab->scaleX() > kTabWidth - 14 &&
               shown->scaleX() > 0.05f) {
            shown->setScaleX(shown->scaleX() * 0.97f);
            shown->setScaleY(shown->scaleY() * 0.97f);
        }
        tabs_[static_cast<std::size_t>(g)] = mainMenu_->addItem(std::move(tab));
        y -= kTabStep;
    }
}

void Recorder::addFooter() {
    auto previous = plainItem("bt_Back.png", 44, 44, [this](MenuItem*) {
        audio().playEffect("button.wav");
        // The clamp keeps the page in range even if a tap comes through on the first page; the
        // next arrow is held to the last page in the same way. showGroup itself takes the page as
        // given.
        showGroup(group_, std::max(0, page_ - 1));
    });
    previous->setPosition(905, 490);
    prevPage_ = mainMenu_->addItem(std::move(previous));
    // The back picture mirrored by its negative width, so it points the other way.
    auto next = plainItem("bt_Back.png", -44, 44, [this](MenuItem*) {
        audio().playEffect("button.wav");
        showGroup(group_, std::min(pages() - 1, page_ + 1));
    });
    next->setPosition(970, 490);
    nextPage_ = mainMenu_->addItem(std::move(next));

    // "Use my voice": the record picture, wearing the settings' off cover while it is off.
    auto own = pictureButton("bt_record.png", 50, [this](MenuItem*) { toggleOwnVoice(); });
    own->setPosition(250, 50);
    ownVoiceButton_ = static_cast<ScaleButton*>(mainMenu_->addItem(std::move(own)));
    auto cover = Sprite::createWithFrame("act_off.png");
    if (cover->contentSize().width > 0) cover->setScale(40 / cover->contentSize().width);
    cover->setPosition(250, 50);
    ownVoiceCover_ = inner_->add(std::move(cover), 3);
    shrinkToWidth(*addLabel(*inner_, text("rec_use_my_voice"), 24, {285, 50}, {0, 0.5f}, kInk), 360);
    showOwnVoice();

    // The hold button is made in the inner layer and not in mainMenu_, so showPanel does not
    // switch it off. checkHold looks at the step instead.
    removeAll_ = std::make_unique<HoldButton>(*inner_, text("rec_hold_remove_all"), kRemoveAllHold);
}

void Recorder::addPanel() {
    auto panel = std::make_unique<Node>();
    // The order of 10 puts the panel over the rows (1), the main menu (2) and the own voice cover
    // (3).
    panel_ = inner_->add(std::move(panel), 10);
    auto card = Sprite::createWithFile("rec_panel.png");
    card->setPosition(kPanel);
    panel_->add(std::move(card), 0);
    panelWords_ = addLabel(*panel_, "", 36, {kPanel.x, 430}, {0.5f, 0.5f}, kInk);
    panelNote_ = addLabel(*panel_, "", 30, {kPanel.x, 365}, {0.5f, 0.5f}, kPink);
    meter_ = addBand(*panel_, {kPanel.x, 300}, kMeterWidth, 20, kGreen, 1);

    auto menu = Menu::create();
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    auto stop = pictureButton("rec_stop.png", 90, [this](MenuItem*) { this->stop(); });
    stop->setPosition(kPanel.x, 210);
    stopButton_ = static_cast<ScaleButton*>(menu->addItem(std::move(stop)));
    // This button overlaps the meter's place, and the keep and throw away buttons share the height
    // of stop. That works because the meter and stop show up to the end of recording, and the
    // other three only in review.
    auto again =
        pictureButton("bt_Speaker.png", 70, [this](MenuItem*) { audio().playClip("take", takeWave_); });
    again->setPosition(kPanel.x, 290);
    againButton_ = static_cast<ScaleButton*>(menu->addItem(std::move(again)));
    auto keep = captionButton("l_bt-yes.png", "rec_keep", 0.62f, [this](MenuItem*) { keepTake(); });
    keep->setPosition(kPanel.x - 130, 195);
    keepButton_ = static_cast<ScaleButton*>(menu->addItem(std::move(keep)));
    auto away =
        captionButton("l_bt-maybe.png", "rec_throw_away", 0.62f, [this](MenuItem*) { throwTakeAway(); });
    away->setPosition(kPanel.x + 130, 195);
    throwButton_ = static_cast<ScaleButton*>(menu->addItem(std::move(away)));
    panelMenu_ = panel_->add(std::move(menu), 2);
    // Hides the panel and also sets the menus to their browsing state, so panelMenu_ has to exist
    // by now.
    showPanel(false);
}

// The pointers lead into the list held by Recordings. Rows, button callbacks and taking_ keep such
// pointers or references, so that list must not be rebuilt while this page stands.
std::vector<const VoiceLine*> Recorder::groupLines() const {
    std::vector<const VoiceLine*> lines;
    for (const VoiceLine& line : Recordings::get().lines())
        if (line.group == group_) lines.push_back(&line);
    return lines;
}

int Recorder::pages() const {
    const int count = static_cast<int>(groupLines().size());
    // Rounds up: with six rows, 13 lines give (13 + 5) / 6 = 3 pages. An empty group still counts
    // as one page, which keeps the "page + 1 of count" arithmetic and the clamps valid.
    return std::max(1, (count + kRows - 1) / kRows);
}

// The row must lie between 0 and kRows - 1; there is no range check.
const VoiceLine* Recorder::lineInRow(int row) const { return rows_[static_cast<std::size_t>(row)].line; }

void Recorder::showGroup(VoiceLine::Group group, int page) {
    group_ = group;
    page_ = page;
    // A refusal is about the take before; what keeps the recorder from recording stays said.
    if (microphone_ && Recordings::get().canKeep()) say("");
    for (int g = 0; g < kLineGroups; ++g)
        if (MenuItem* tab = tabs_[static_cast<std::size_t>(g)]) {
            const Color3 colour = g == static_cast<int>(group) ? kPink : kTab;
            // Both pictures are tinted, or the tab would change colour while it is pressed.
            tab->normalImage()->setColor(colour);
            tab->selectedImage()->setColor(colour);
        }
    const int count = pages();
    std::string heading = text(groupKey(group));
    if (count > 1) heading += "  " + std::to_string(page_ + 1) + "/" + std::to_string(count);
    heading_->setString(heading);
    shrinkToWidth(*heading_, 640);
    prevPage_->setVisible(count > 1);
    nextPage_->setVisible(count > 1);
    usable(*prevPage_, page_ > 0);
    usable(*nextPage_, page_ + 1 < count);
    showRows();
}

// A row: the line's words, who says it, and its three buttons.
void Recorder::showRows() {
    rowsNode_->removeAllChildren();
    // The rows hold plain pointers to the children just removed, so they are emptied in the same
    // step. Rows past the last line then stay null.
    rows_ = {};
    const std::vector<const VoiceLine*> lines = groupLines();
    auto menu = Menu::create();
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    // A new menu follows the current step, so callers that end a take must set step_ to browsing
    // before they come here.
    menu->setEnabled(step_ == Step::browsing);
    const bool recordable = microphone_ && Recordings::get().canKeep();
    const bool rightToLeft = Utilities::writesRightToLeft();
    for (int row = 0; row < kRows; ++row) {
        const std::size_t at = static_cast<std::size_t>(page_ * kRows + row);
        if (at >= lines.size()) break;
        const VoiceLine& line = *lines[at];
        const float y = kRowTop - kRowStep * static_cast<float>(row);
        Row& shown = rows_[static_cast<std::size_t>(row)];
        shown.line = &line;
        auto band = Sprite::createWithFile("rec_row.png");
        band->setPosition((kRowLeft + kRowRight) / 2, y);
        rowsNode_->add(std::move(band), 0);
        // Right-to-left words end beside who says them.
        Label* words =
            addLabel(*rowsNode_, shownWords(line), 26, {kRowLeft + 14 + (rightToLeft ? kWordsWidth : 0), y},
                     {rightToLeft ? 1.0f : 0.0f, 0.5f}, kInk);
        shrinkToWidth(*words, kWordsWidth);
        const bool mine = Recordings::get().isRecorded(line);
        shown.state = addLabel(*rowsNode_, text(mine ? "rec_state_mine" : "rec_state_game"), 18, {730, y},
                               {0.5f, 0.5f}, mine ? kGreen : kDim);
        shrinkToWidth(*shown.state, 150);

        auto listen =
            pictureButton("bt_Speaker.png", kButton, [this, &line](MenuItem*) { this->listen(line); });
        listen->setPosition(kListenX, y);
        shown.listen = static_cast<ScaleButton*>(menu->addItem(std::move(listen)));
        auto record =
            pictureButton("bt_record.png", kButton, [this, &line](MenuItem*) { this->record(line); });
        record->setPosition(kRecordX, y);
        shown.record = static_cast<ScaleButton*>(menu->addItem(std::move(record)));
        usable(*shown.record, recordable);
        auto remove =
            pictureButton("rec_remove.png", kButton, [this, &line](MenuItem*) { this->remove(line); });
        remove->setPosition(kRemoveX, y);
        shown.remove = static_cast<ScaleButton*>(menu->addItem(std::move(remove)));
        // Greyed out when there is no recording to remove, or when the store of recordings cannot
        // be changed.
        usable(*shown.remove, mine && Recordings::get().canKeep());
    }
    rowsNode_->add(std::move(menu), 2);
}

// The panel's line under the words: the count-in's digits large, everything else as wide as it fits.
void Recorder::showNote(const std::string& note, float scale) {
    panelNote_->setString(note);
    // The scale is set before the fitting, which works from it. Otherwise the count-in's large
    // scale, or an earlier shrink, would carry over to the next note.
    panelNote_->setScale(scale);
    shrinkToWidth(*panelNote_, 660);
}

// Takes a text key, not the text itself; an empty key clears the line.
void Recorder::say(const std::string& key) {
    message_->setScale(1);
    message_->setString(key.empty() ? "" : text(key));
    shrinkToWidth(*message_, 560);
}

void Recorder::showPanel(bool shown) {
    panel_->setVisible(shown);
    panelMenu_->setEnabled(shown);
    mainMenu_->setEnabled(!shown);
    // The rows' menu is made anew by each showRows and no pointer to it is kept, so it is found
    // among the children by its type.
    for (Node* child : rowsNode_->children())
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setEnabled(!shown);
}

// The current clip of a line: the parent's recording while it is used, else the game's own.
void Recorder::listen(const VoiceLine& line) { audio().playEffect(line.sound); }

void Recorder::record(const VoiceLine& line) {
    audio().playEffect("button.wav");
    // Storage is checked before the microphone is opened, so a parent is not asked for permission
    // for a take that could not be kept.
    if (!Recordings::get().canKeep()) {
        say("rec_cannot_keep");
        return;
    }
    if (!audio().openMicrophone()) {
        // Remembers the failure, so the rebuilt rows grey out the record button of every line and
        // showGroup leaves the message standing.
        microphone_ = false;
        say("rec_no_microphone");
        showRows();
        return;
    }
    say("");
    taking_ = &line;
    // Starts from an empty clip at the microphone's rate, so no samples of an earlier take are
    // mixed in.
    take_ = voice_rules::Clip{Audio::kMicrophoneRate, {}};
    counted_ = 0;
    step_ = Step::countingIn;
    panelWords_->setString(shownWords(line));
    panelWords_->setScale(1);
    shrinkToWidth(*panelWords_, 660);
    showNote(std::to_string(static_cast<int>(kCountIn)), kCountScale);
    meter_->setVisible(false);
    stopButton_->setVisible(true);
    // Stop is shown but greyed out during the count-in; countIn enables it once recording begins.
    usable(*stopButton_, false);
    for (ScaleButton* b : {againButton_, keepButton_, throwButton_}) b->setVisible(false);
    showPanel(true);
    schedule("countIn", [this](float dt) { countIn(dt); });
}

// The microphone is opened with the tap (a browser asks the parent then); what it hears before
// "speak now" is dropped.
void Recorder::countIn(float dt) {
    counted_ += dt;
    if (counted_ < kCountIn) {
        // Rounding up shows each digit for a full second: 0.5 seconds in, 2.5 are left and the
        // note reads 3; at 2.1 seconds it reads 1.
        showNote(std::to_string(static_cast<int>(std::ceil(kCountIn - counted_))), kCountScale);
        return;
    }
    unschedule("countIn");
    // This call is made for its side effect: the returned samples are ignored, so the take starts
    // with what hear gets next.
    audio().listen(0);
    step_ = Step::recording;
    showNote(text("rec_speak_now"), 1);
    meter_->setVisible(true);
    meter_->setScaleX(0);
    usable(*stopButton_, true);
    schedule("hear", [this](float t) { hear(t); });
}

// Runs on each tick while recording: adds the new samples to the take, moves the meter, and ends
// the take at its limit.
void Recorder::hear(float dt) {
    const std::vector<float> heard = audio().listen(dt);
    take_.samples.insert(take_.samples.end(), heard.begin(), heard.end());
    float peak = 0;
    for (float s : heard) peak = std::max(peak, std::fabs(s));
    // The meter shows the loudness of what is heard now, from the silence threshold to full scale.
    const double db = 20 * std::log10(std::max(peak, 1e-6f));
    // The threshold is a negative number of decibels and full scale is 0, so the threshold gives
    // 0, half of it gives 0.5 and full scale gives 1. The clamp takes care of anything quieter or
    // louder.
    const double share = std::clamp((db - voice_rules::kSilenceDb) / -voice_rules::kSilenceDb, 0.0, 1.0);
    // Turns the share into a scale of the picture, so that a share of 1 is kMeterWidth wide
    // whatever the size of the picture.
    const float unit = meter_->contentSize().width > 0 ? kMeterWidth / meter_->contentSize().width : 1;
    meter_->setScaleX(static_cast<float>(share) * unit);
    meter_->setColor(peak > 0.98f ? kRed : kGreen);
    // The limit is the longest voice plus the line's lead plus a second to begin: with a longest
    // voice of 2 and a lead of 1.5, the take stops by itself at 4.5 seconds.
    if (take_.seconds() >= taking_->longestVoice() + taking_->lead + kStartSlack) stop();
}

void Recorder::stop() {
    // Reached from the stop button and from hear. Judging moves the step on to reviewing or back
    // to browsing, so a second call for the same take does nothing.
    if (step_ != Step::recording) return;
    unschedule("hear");
    audio().closeMicrophone();
    judgeTake();
}

// The build's rules, then the line's place; a refused take is said in one line and forgotten.
void Recorder::judgeTake() {
    // Not even silence came: the device gives nothing, or a browser was not allowed to use it.
    if (take_.samples.empty()) {
        engine::log("recorder: the microphone gave nothing for the take of %s", taking_->sound.c_str());
        refuse("rec_microphone_sent_nothing");
        return;
    }
    // Works on take_ itself, so from here on the clip is the prepared one, and this is what is
    // played back and kept.
    Fault fault = voice_rules::prepareTake(take_);
    if (fault == Fault::none) {
        voice_rules::finishLine(take_, taking_->lead);
        // The sounding part is measured after finishLine has worked the lead in, so that its start
        // and end are compared with nextAt on the finished line.
        const voice_rules::SoundSpan voice = voice_rules::soundingSpan(take_, voice_rules::kSilenceDb);
        fault = voice_rules::timingFault(voice.start, voice.end, taking_->nextAt);
    }
    if (fault != Fault::none) {
        engine::log("recorder: the take of %s %s; it is not kept", taking_->sound.c_str(),
                    voice_rules::describe(fault));
        refuse(refusal(fault));
        return;
    }
    // The step changes first, since keepTake answers only while reviewing. The wave is made once
    // here and serves both this first playing and the listen again button.
    step_ = Step::reviewing;
    takeWave_ = voice_rules::waveBytes(take_);
    showNote(text("rec_keep_it"), 1);
    meter_->setVisible(false);
    stopButton_->setVisible(false);
    for (ScaleButton* b : {againButton_, keepButton_, throwButton_}) b->setVisible(true);
    audio().playClip("take", takeWave_);
}

// Goes back to the list without building the rows again, as nothing was stored and their states
// still hold. The message stays until the next one, a new take or a change of group or page.
void Recorder::refuse(const std::string& key) {
    step_ = Step::browsing;
    showPanel(false);
    take_ = {};
    say(key);
}

void Recorder::keepTake() {
    if (step_ != Step::reviewing) return;
    audio().playEffect("button.wav");
    // Comes before throwTakeAway, which empties take_ and sets taking_ to null. A failure's
    // message survives that call, because throwTakeAway does not touch the message line.
    if (!Recordings::get().keep(*taking_, take_)) say("rec_cannot_keep");
    throwTakeAway();
}

// The common way back to the list, used after keeping, after throwing away and from back. It drops
// the working copy only; a take already kept stays, and the new rows show its state.
void Recorder::throwTakeAway() {
    step_ = Step::browsing;
    take_ = {};
    takeWave_.clear();
    taking_ = nullptr;
    showPanel(false);
    showRows();
}

void Recorder::remove(const VoiceLine& line) {
    audio().playEffect("button.wav");
    Recordings::get().remove(line);
    showRows();
}

// The cover stays in place and is made transparent while the parent's voice is in use.
void Recorder::showOwnVoice() { ownVoiceCover_->setOpacity(Recordings::ownVoice() ? 0 : 255); }

void Recorder::toggleOwnVoice() {
    audio().playEffect("button.wav");
    Recordings::setOwnVoice(!Recordings::ownVoice());
    showOwnVoice();
}

void Recorder::checkHold(float dt) {
    // While a take is under way held is not called, so that time does not count towards the two
    // seconds.
    if (step_ != Step::browsing || !removeAll_->held(dt)) return;
    audio().playEffect("button.wav");
    Recordings::get().removeAll();
    showRows();
}

// Leaving while a take is counted in, heard or played back throws it away first.
void Recorder::back(MenuItem*) {
    audio().playEffect("button.wav");
    if (step_ != Step::browsing) {
        // The step may be the count-in or the recording, so both tasks are stopped. A countIn left
        // running would go on to start hear, which reads taking_ after throwTakeAway has set it to
        // null.
        unschedule("countIn");
        unschedule("hear");
        audio().closeMicrophone();
        throwTakeAway();
        // The first press during a take only returns to the list; a second one leaves for the
        // settings.
        return;
    }
    director().replaceScene(Settings::scene());
}

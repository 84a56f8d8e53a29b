// PickOneActivity: every item sits alone in its own menu, added after its fill, so each outline
// is drawn over its own fill and a white fill tinted by the crayon shows exactly that colour.
#include "game/frame/pick_one.h"

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "game/frame/crayon_symbols.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "game/util/utilities.h"

using namespace engine;

void PickOneActivity::onEnter() {
    Activity::onEnter();
    rightTaps_ = 0;
    // The content has to be chosen before anything else here: askQuestion speaks content_.voice,
    // buildItems walks content_.items and answer compares its count with needed_.
    content_ = chooseContent();
    needed_ = content_.needed;
    // This test and the one at the end are opposites, so the question is spoken once on entry,
    // either before the pictures or after the speaker button.
    if (content_.askBeforeItems) askQuestion();
    addBeforeItems();
    buildItems();
    addAfterItems();
    banner_ = addBanner(bannerString(content_.banner));
    addSpeakerButton();
    if (!content_.askBeforeItems) askQuestion();
}

void PickOneActivity::buildItems() {
    for (const PickOneItem& slot : content_.items) {
        auto item = ItemChoice::itemWithSprites(
            Sprite::createWithFrame(slot.frame), Sprite::createWithFrame(slot.frame),
            [this](MenuItem* sender) { answer(static_cast<ItemChoice*>(sender)); });
        item->setPosition(slot.point);
        item->setScale(slot.scale);
        item->correct = slot.correct;
        item->soundName = slot.sound;
        item->colourNumber = slot.crayon;

        auto fill = Sprite::createWithFrame(slot.fillFrame);
        fill->setScale(slot.scale);
        fill->setPosition(slot.point);
        fill->setVisible(false);
        // The activity owns the fill; the item keeps only a pointer to it, which
        // ItemChoice::fill() reads back when a tap has to paint it.
        item->setUserObject(add(std::move(fill)));

        auto menu = Menu::create();
        items_.push_back(static_cast<ItemChoice*>(menu->addItem(std::move(item))));
        // With the menu at the origin, slot.point means the same place for the item as for its
        // fill, a direct child of the activity, so the two line up.
        menu->setPosition(0, 0);
        add(std::move(menu));
    }
}

void PickOneActivity::askQuestion() { speak(content_.voice); }

namespace {

void playPencil() {
    // The remainder plus one gives 1 to 5: a draw of 7 leaves 2 and plays "pencil3.mp3".
    director().audio().playEffect(Utilities::append("pencil", static_cast<int>(random32() % 5 + 1), ".mp3"));
}

}  // namespace

void PickOneActivity::paint(ItemChoice* sender) {
    // The tap counts even when the item has no fill, so the question can still reach needed_.
    ++rightTaps_;
    if (Sprite* fill = sender->fill()) {
        fill->setVisible(true);
        if (GameLayer* game = screen()) crayonSymbols::paint(*fill, *game);
    }
}

void PickOneActivity::answer(ItemChoice* sender) {
    Question* q = container();
    // Once the needed right taps are in, further taps do nothing, neither praise nor a frown,
    // while the ending runs.
    if (!q || rightTaps_ >= needed_) return;
    if (content_.crayonJudges) {
        answerByCrayon(*q, sender);
        return;
    }
    if (sender->correct) {
        q->particle(sender);
        playPencil();
        q->playSound("", 0.4f, sender->soundName);
        q->rightAnswer(1);
        // A disabled item cannot be tapped again, so with needed_ at 2 the same picture cannot
        // count twice.
        sender->setEnabled(false);
        paint(sender);
        q->particle(sender);
        // This stays last because an ending that calls Question::finalAnswer cancels the praise
        // timer rightAnswer started above; in the reverse order the praise would still be waiting.
        if (rightTaps_ >= needed_) lastRightTap();
        return;
    }
    if (content_.wrongTap == WrongTap::SayItThenFrown) {
        if (!sender->soundName.empty()) director().audio().playEffect(sender->soundName);
        q->wrongAnswerLag(1);
    } else {
        q->wrongAnswer(1);
    }
}

void PickOneActivity::answerByCrayon(Question& q, ItemChoice* sender) {
    GameLayer* game = screen();
    if (!game) return;
    if (sender->colourNumber != game->getActiveColorNumber()) {
        q.wrongAnswer(1);
        return;
    }
    // The item stays enabled in this mode, so its visible fill is what marks it as painted and
    // stops a second count. The crayon is compared first: a painted item of crayon 2 is ignored
    // when tapped with 2 but frowns with 1.
    if (!sender->fill() || sender->fill()->isVisible()) return;
    q.particle(sender);
    playPencil();
    q.rightAnswer(1);
    paint(sender);
    if (rightTaps_ >= needed_) lastRightTap();
}

// Activities by number: each row makes its activity's layer.
#include "game/activities/activity_table.h"

#include <array>

#include "game/activities/game1.h"
#include "game/activities/game10.h"
#include "game/activities/game11_14.h"
#include "game/activities/game12.h"
#include "game/activities/game13.h"
#include "game/activities/game15_17.h"
#include "game/activities/game16.h"
#include "game/activities/game18.h"
#include "game/activities/game2.h"
#include "game/activities/game3.h"
#include "game/activities/game4.h"
#include "game/activities/game5_6.h"
#include "game/activities/game7.h"
#include "game/activities/game8_9.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace activities {

namespace {

using Factory = std::unique_ptr<Layer> (*)();

template <class T>
std::unique_ptr<Layer> make() {
    return T::create();
}

// Activity number n is row n - 1.
constexpr std::array<Factory, kActivities> kTable = {
    &make<Game1>,   // 1 paint the letter
    &make<Game2>,   // 2 paint the number
    &make<Game3>,   // 3 connect the baby animals
    &make<Game4>,   // 4 paint the different one
    &make<Game5>,   // 5 the tallest robot
    &make<Game6>,   // 6 the shortest robot
    &make<Game7>,   // 7 paint the shape
    &make<Game8>,   // 8 the biggest one
    &make<Game9>,   // 9 the smallest one
    &make<Game10>,  // 10 how many
    &make<Game11>,  // 11 the number that comes next
    &make<Game12>,  // 12 paint by the colour pattern
    &make<Game13>,  // 13 paint by position
    &make<Game14>,  // 14 the shape that comes next
    &make<Game15>,  // 15 paint all the faces of a mood
    &make<Game16>,  // 16 objects by use
    &make<Game17>,  // 17 paint all the balloons
    &make<Game18>,  // 18 connect the letters
};

}  // namespace

std::unique_ptr<Layer> create(int n) {
    if (!has(n)) return nullptr;
    return kTable[n - 1]();
}

bool has(int n) { return n >= 1 && n <= kActivities && kTable[n - 1] != nullptr; }

}  // namespace activities

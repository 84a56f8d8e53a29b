// The short forms every screen uses for the director's services, and the one flag they all read.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/store.h"
#include "game/util/settings_keys.h"

inline engine::Store& store() { return engine::director().store(); }
inline engine::Audio& audio() { return engine::director().audio(); }
// "EN": the game speaks English (written by the language choice, read by every screen).
inline bool english() { return store().getBool(keys::english); }

// The built-in English texts, by text key: what the game shows when the text table cannot help.
#pragma once

#include <map>
#include <string>

const std::map<std::string, std::string>& englishTexts();

#pragma once
// One text of a mission's dialogue list.
#include <string>

struct Dialogue {
    std::string dialogueText; // filled from the key when the updater starts
    std::string dialogueKey;  // string-table key (set in the scene)
};

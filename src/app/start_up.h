#pragma once
// What the program checks before it shows its first window.
#include <string>

class Catalogue;

// Loads the pictures from folder. When one is missing or damaged, says which
// (through the dialogs) and returns false: the program must not start half-broken.
bool LoadPicturesOrSayWhich(Catalogue& pictures, const std::string& folder);

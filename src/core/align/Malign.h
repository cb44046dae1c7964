#pragma once
// The progressive stage is Engine::progressiveAlign (declared in Interface.h, defined in Malign.cpp).
#include "align/Interface.h"

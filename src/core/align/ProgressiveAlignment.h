#pragma once
// The progressive stage is Engine::progressiveAlign (declared in Engine.h, defined in ProgressiveAlignment.cpp).
#include "core/align/Engine.h"

#pragma once

#include <cstddef>
#include <cstdint>

// The replay program of the ordinary test build holds every fuzz target's
// entry point, each under its target's name (fuzz/replay_main.cpp).
using FuzzEntry = int (*)(const uint8_t* data, size_t size);

bool registerFuzzReplay(const char* name, FuzzEntry entry);

#pragma once

// This program's build: its commit (marked when built from changed sources) and compiler configuration.
// Journals carry it, so a run is only replayed by the build that recorded it.
const char* BuildIdentity();

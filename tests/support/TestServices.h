#pragma once
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"

// A services table with a log and the invariant culture of its own, installed while it lives: for tests of
// pieces that log or format numbers outside an engine. Set more slots on `table` as a test needs them.
struct TestServices {
    platform::Log log;
    platform::Culture culture;
    platform::Services table;
    platform::ServicesScope installed{table};

    TestServices() {
        table.log = &log;
        table.culture = &culture;
    }
};

/*
 * Overlays a soldier kind's JSON entry on the struct's defaults.
 */
#include "content/SoldierTuning.h"
#include "content/TuningReader.h"

namespace content {

SoldierTuning SoldierTuning::Load(std::string_view kind) {
    SoldierTuning t;
    // A scale of 5 throws; a new field needs its Read before Done.
    TuningReader("tuning/soldier_looks.json", kind)
        .Read("scale", t.scale, 0.25f, 4.0f)
        .Read("gunLength", t.gunLength, 0.1f, 2.0f)
        .Read("helmet", t.helmet)
        .Done();
    return t;
}

} // namespace content

/*
 * Gives objects instance ids that rise with creation, and turns their liveness token off on
 * destruction.
 */
#include "platform/scene/Object.h"

namespace platform {

namespace {
uint64_t gNextId = 1;
}

Object::Object() : id_(gNextId++), life_(LifeHandle::Make()) {
}
const std::string& Object::name() const {
    static const std::string none;
    return none;
}

Object::~Object() {
    life_->alive = false;
}

} // namespace platform

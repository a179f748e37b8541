/*
 * Keeps the installed tables as a linked stack, with gTop as the newest scope and each scope
 * pointing to the one before it. Constructing a scope pushes it; destroying it unlinks it wherever
 * it stands.
 */
#include "platform/core/Services.h"
#include <stdexcept>
#include <string>

namespace platform {

namespace {
ServicesScope* gTop = nullptr;
} // namespace

Services* Services::TryInstalled() {
    return gTop ? gTop->services_ : nullptr;
}

Services& Services::Installed(const char* who) {
    if (!gTop)
        throw std::logic_error(
            std::string(who) +
            ": no engine is running (make a platform::Engine, or install a ServicesScope)");
    return *gTop->services_;
}

void Services::Missing(const char* who) {
    throw std::logic_error(
        std::string(who) +
        ": the running engine has none attached (see Engine::Options and Engine::services())");
}

ServicesScope::ServicesScope(Services& services) : services_(&services), previous_(gTop) {
    gTop = this;
}

ServicesScope::~ServicesScope() {
    if (gTop == this) {
        gTop = previous_;
        return;
    }
    // Ended out of order: unlink from the scope made after this one.
    for (ServicesScope* s = gTop; s; s = s->previous_)
        if (s->previous_ == this) {
            // With A, B and C made in that order, ending B first points C at A, so ending C later
            // restores A.
            s->previous_ = previous_;
            return;
        }
}

} // namespace platform

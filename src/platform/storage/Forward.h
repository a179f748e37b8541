#pragma once

// Declarations of the storage module's types, for headers that only name them.
namespace platform {

class PrefsStore;

} // namespace platform

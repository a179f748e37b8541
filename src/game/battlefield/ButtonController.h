#pragma once
#include "platform/scene/Behaviour.h"

// Marks an interface button of the scenes; it carries no behaviour of its own.
class ButtonController : public platform::Behaviour {};

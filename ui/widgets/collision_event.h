#pragma once
// CollisionEvent<T>: a serialisable one-argument event a template can wire;
// it adds nothing to the engine's callback list.
#include "engine/scene/subscription.h"

namespace Tavol::Common {

template <class T>
class CollisionEvent : public Engine::CallbackList<T> {};

}  // namespace Tavol::Common

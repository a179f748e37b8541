#pragma once

namespace Keldo::Helpers {
class PoolBase;
}

// An element of a Keldo::Helpers::Pool that can report itself free: the pool asks it before every search,
// and it may answer with pool.SetObjectAvailable(*this). Any element kind may implement it.
class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual void CheckAvailable(Keldo::Helpers::PoolBase& pool) = 0;
};

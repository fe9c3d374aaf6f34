#pragma once
// A box collider centred on the shape's centre, along its object's axes.

#include "physics/Shape.h"

namespace ts {

class BoxShape : public Shape {
public:
    Vec3 size{1.0f}; // full edge lengths, object units

    std::unique_ptr<btCollisionShape> buildCollisionShape(const Vec3& scale,
                                                          bool onMovingBody) const override;
    bool containsLocal(const Vec3& local) const override;
};

} // namespace ts

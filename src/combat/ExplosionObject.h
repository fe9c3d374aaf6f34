#pragma once
// A debris spawner: when its effect object starts, scatters pieces around it, scales them and
// pushes them at random.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

class ExplosionObject : public ts::Component {
public:
    ts::Vec3 forceRange{0.0f};   // per-axis bound of each piece's random push
    ts::Template debrisTemplate; // one piece
    int debrisCount = 0;         // pieces spawned
    int debrisScale = 20;        // uniform scale of each piece (below 1: the template's own)
    float debrisLifetime = 2.0f; // seconds a piece lives
    bool randomScale = false;    // each piece's scale a whole number in [1, debrisScale - 1]

    // Spawns debrisCount pieces up to 1.9 units above and 1 unit around the object.
    void start() override;

private:
    void spawnPiece();
    ts::Vec3 randomOffset() const;
    int pieceScale() const;
};

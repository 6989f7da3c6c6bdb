#pragma once
// RopeLine: the drawn rope, a polyline through points given in world space
// (design pixels), stroked as one rounded band of `width` canvas units. The
// rope hands it its link positions on each refresh. It draws under a canvas
// like any graphic; its object should carry a 1 x 1 rect with the pivot at
// its centre (RopeLine::Prepare does so), which lets it map its own local
// space onto the canvas.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"

namespace Tavol::Common {

class RopeLine : public Engine::Graphic {
public:
    float width = 5.0f;

    // Gives the object the rect the mapping relies on.
    static RopeLine* Prepare(Engine::GameObject& object);

    // Replaces the points (world space); PositionCount follows.
    void SetPositions(const std::vector<glm::vec3>& worldPoints);
    int PositionCount() const { return static_cast<int>(mPoints.size()); }
    const std::vector<glm::vec3>& Positions() const { return mPoints; }
    // When set, the last point is drawn where this object stands at drawing
    // time (the rope's end screw moves between refreshes).
    void SetTail(Engine::GameObject* tail) { mTail = tail; }

    void Populate(Engine::DrawList2D& list, const Engine::DrawDesc& base) override;

private:
    std::vector<glm::vec3> mPoints;
    Engine::Handle<Engine::GameObject> mTail;
};

}  // namespace Tavol::Common

#pragma once
// A holder of the mission exit dialog's images; it does nothing when it starts or per frame.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Image.h"

#include <vector>

class exitMission : public ts::Component {
public:
    std::vector<ts::Ref<ts::Image>> images; // the dialog's images, set in the scene
};

#pragma once
// A holder of the pause screen's panel and images; it does nothing when it starts or per frame.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/Image.h"

#include <vector>

class pause : public ts::Component {
public:
    ts::Ref<ts::Object> panel;              // the pause panel, set in the scene
    std::vector<ts::Ref<ts::Image>> images; // its images, set in the scene
};

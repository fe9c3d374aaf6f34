#pragma once
// A holder of the pause screen's panel and images; it does nothing when it starts or per frame.

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Ref.h"

#include <vector>

class pause : public ts::Component {
public:
    ts::Ref<ts::Object> panel;              // the pause panel, set in the scene
    std::vector<ts::Ref<ts::Image>> images; // its images, set in the scene
};

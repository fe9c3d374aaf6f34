#pragma once
// A user-interface text display (DejaVu Sans).

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Math.h"

#include <string>

namespace ts {

class Text : public Component {
public:
    std::string text;
    float size = 24.0f;                 // reference pixels
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlign alignment = TextAlign::Center;
};

} // namespace ts

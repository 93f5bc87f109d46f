/*
 * Draws buttons, labels and framed boxes through ImGui at caller-given screen rects. Each call
 * first checks that an immediate-mode pass is running, then places the ImGui cursor or paints into
 * the window's draw list.
 */
#include "platform/ui/GUI.h"

#include <imgui.h>

#include <string>

#include "platform/ui/ImmediateGui.h"

namespace {
// ImGui wants terminated strings; one buffer, reused, keeps the pass free of allocations.
const char* Terminated(std::string_view s) {
    // The returned pointer is valid only until the next call, which overwrites the buffer.
    static std::string buffer;
    buffer.assign(s);
    return buffer.c_str();
}
} // namespace

bool GUI::Button(const Rect& r, std::string_view label) {
    if (!ImmediateGui::inPass()) return false;
    // The pushed id keeps two buttons with the same label apart.
    ImGui::PushID(ImmediateGui::NextControlId());
    ImGui::SetCursorScreenPos({r.x, r.y});
    const bool pressed = ImGui::Button(Terminated(label), {r.width, r.height});
    ImGui::PopID();
    return pressed;
}

void GUI::Label(const Rect& r, std::string_view text) {
    if (!ImmediateGui::inPass()) return;
    ImGui::SetCursorScreenPos({r.x, r.y});
    ImGui::PushTextWrapPos(r.xMax());
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
}

void GUI::Box(const Rect& r, std::string_view title) {
    if (!ImmediateGui::inPass()) return;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled({r.x, r.y}, {r.xMax(), r.yMax()}, IM_COL32(20, 20, 24, 160), 4.0f);
    draw->AddRect({r.x, r.y}, {r.xMax(), r.yMax()}, IM_COL32(200, 200, 210, 200), 4.0f);
    const ImVec2 size = ImGui::CalcTextSize(title.data(), title.data() + title.size());
    // Centres the title: 80 px of text in a 200 px box starts 60 px in.
    draw->AddText({r.x + (r.width - size.x) * 0.5f, r.y + 4}, IM_COL32_WHITE, title.data(),
                  title.data() + title.size());
}

/*
 * Words and draws a red banner while the preference store reports a failed save. Draw has to run
 * inside an ImGui frame and asks the store afresh each time, so the banner goes as soon as the
 * failure text is empty.
 */
#include "platform/ui/SaveNotice.h"

#include <imgui.h>

#include "platform/prefs/PlayerPrefs.h"

std::string SaveNotice::Text() {
    const std::string& failure = PlayerPrefs::saveFailure();
    if (failure.empty()) return {};
    // Only what follows the last colon and space is shown: "a: b: disk full" gives "disk full".
    // Without one the whole text is used.
    const size_t reason = failure.rfind(": ");
    return "Progress could not be saved (" +
           (reason == std::string::npos ? failure : failure.substr(reason + 2)) + "). Trying again...";
}

void SaveNotice::Draw() {
    if (PlayerPrefs::saveFailure().empty()) return;
    const std::string text = Text();
    const ImGuiIO& io = ImGui::GetIO();
    // Bottom centre: the HUD keeps its bars, buttons and map along the top.
    ImGui::SetNextWindowPos({io.DisplaySize.x * 0.5f, io.DisplaySize.y - 12}, ImGuiCond_Always, {0.5f, 1});
    ImGui::SetNextWindowBgAlpha(0.9f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.55f, 0.08f, 0.08f, 1));
    ImGui::Begin("##SaveNotice", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::TextUnformatted(text.c_str());
    ImGui::End();
    ImGui::PopStyleColor();
}

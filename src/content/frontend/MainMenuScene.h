#pragma once

class GameObject;
class MenuManager;
class Scene;
class SettingsPage;

// "MainMenu": the title over the city with the hero in front of it, the balance, the main column
// of buttons, and the missions, settings, exit and loading panels. Every button calls the menu's
// operation by name, as scripts and the pad do.
class MainMenuScene {
public:
    static constexpr const char* kName = "MainMenu";
    static constexpr int kBuildIndex = 0;

    static void Build(Scene& scene);

private:
    static void BuildBackdrop();
    static GameObject* BuildMainColumn(GameObject* canvas, MenuManager& menu);
    static GameObject* BuildMissionsPanel(GameObject* canvas, MenuManager& menu);
    static GameObject* BuildSettingsPanel(GameObject* canvas, MenuManager& menu);
    static void BuildDisplayRows(GameObject* box, SettingsPage& page);
    static void BuildExitPanel(GameObject* canvas, MenuManager& menu);
    static void BuildLoadingPanel(GameObject* canvas, MenuManager& menu);
};

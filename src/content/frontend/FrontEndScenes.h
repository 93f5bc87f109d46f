#pragma once
#include <string>

class Scene;

// The menu, shop and colour scenes at their build indices. Until their real content is built each
// holds only a camera and its title, so that every load of them succeeds.
class FrontEndScenes {
public:
    static void Register();

private:
    static void BuildTitled(const std::string& title);
};
